/*
 * Checks, reads and writes JSON text held in memory. IsValid walks a whole text once with a
 * Validator, moving one position forward and keeping the open levels in a vector. Reader steps
 * through text with few checks of its own, so it relies on the form that IsValid enforces. Its
 * reading methods leave at_ past any whitespace, on the next token, which lets a caller alternate
 * NextMember or NextElement with reading or skipping one value. ReadCount and AppendString stand
 * apart from both: one turns a number's text into an integer, the other writes a quoted string.
 */
#include "records/json.h"

#include <vector>

namespace records::json {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The code unit of the four hex digits at text[at], or -1.
long Hex4(std::string_view text, size_t at) {
  // The first test keeps the subtraction from wrapping when at lies beyond the end.
  if (at > text.size() || text.size() - at < 4) return -1;
  long unit = 0;
  for (size_t k = 0; k < 4; ++k) {
    const int v = HexValue(text[at + k]);
    if (v < 0) return -1;
    unit = unit * 16 + v;
  }
  return unit;
}

// The length of the well-formed UTF-8 sequence of a non-ASCII character at text[at], or 0.
size_t Utf8Length(std::string_view text, size_t at) {
  // Unchecked access: until the length test below has passed, only byte(0) may be read.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[at + k]); };
  const unsigned char b = byte(0);
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  // C0 and C1 are left out because they could only start overlong forms of ASCII; 80 to BF are
  // continuation bytes and start nothing.
  if (b >= 0xC2 && b <= 0xDF) {
    length = 2;
  } else if (b >= 0xE0 && b <= 0xEF) {
    length = 3;
    // A smaller second byte would be an overlong form of a character below U+0800; the F0 case
    // below does the same for U+10000.
    if (b == 0xE0) low = 0xA0;
    if (b == 0xED) high = 0x9F;  // no encoded surrogates
  } else if (b >= 0xF0 && b <= 0xF4) {
    length = 4;
    if (b == 0xF0) low = 0x90;
    if (b == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (size_t k = 2; k < length; ++k) {
    if ((byte(k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// Code must already be a valid character; surrogates and values above U+10FFFF are not checked
// here. Example: 0x3042 takes the three-byte branch and gives E3 81 82.
void AppendUtf8(unsigned long code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The checks of IsValid, one position moving forward through the text.
struct Validator {
  std::string_view text;
  size_t at = 0;
  // Set only for a malformed sequence inside a string. A non-ASCII byte elsewhere fails as
  // ordinary bad syntax and leaves it false.
  bool badUtf8 = false;

  bool More() const { return at < text.size(); }
  char Here() const { return text[at]; }
  void SkipSpace() {
    while (More() && IsSpace(Here())) ++at;
  }

  // Expects at on the opening quote and leaves it just past the closing one. On failure at stays
  // near the offending byte, which IsValid reports as errorAt.
  bool String() {
    ++at;  // the opening quote
    while (More()) {
      const unsigned char c = static_cast<unsigned char>(Here());
      if (c == '"') {
        ++at;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!Escape()) return false;
      } else if (c < 0x80) {
        ++at;
      } else {
        const size_t length = Utf8Length(text, at);
        if (length == 0) {
          badUtf8 = true;
          return false;
        }
        at += length;
      }
    }
    return false;
  }

  // Expects at on the backslash.
  bool Escape() {
    ++at;
    if (!More()) return false;
    const char c = Here();
    if (c != 'u') {
      if (c != '"' && c != '\\' && c != '/' && c != 'b' && c != 'f' && c != 'n' && c != 'r' && c != 't') return false;
      ++at;
      return true;
    }
    const long unit = Hex4(text, at + 1);
    if (unit < 0) return false;
    // Steps over the "u" and its four digits, so the surrogate tests below look at what follows
    // the escape.
    at += 5;
    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low surrogate alone
    if (unit < 0xD800 || unit > 0xDBFF) return true;
    // A high surrogate: its low one must follow.
    if (text.size() - at < 6 || text[at] != '\\' || text[at + 1] != 'u') return false;
    // Bad digits give -1, which the range test refuses as well.
    const long low = Hex4(text, at + 2);
    if (low < 0xDC00 || low > 0xDFFF) return false;
    at += 6;
    return true;
  }

  bool Digits() {
    if (!More() || !IsDigit(Here())) return false;
    while (More() && IsDigit(Here())) ++at;
    return true;
  }

  bool Number() {
    if (Here() == '-') ++at;
    if (!More()) return false;
    // A leading zero is the whole integer part. In "01" the number ends after the 0, and IsValid
    // then refuses the 1 because neither a comma nor a closing bracket stands there.
    if (Here() == '0') {
      ++at;
    } else if (!Digits()) {
      return false;
    }
    if (More() && Here() == '.') {
      ++at;
      if (!Digits()) return false;
    }
    if (More() && (Here() == 'e' || Here() == 'E')) {
      ++at;
      if (More() && (Here() == '+' || Here() == '-')) ++at;
      if (!Digits()) return false;
    }
    return true;
  }

  // At the end of the text substr gives a shorter piece, which simply compares unequal. Letters
  // after the word, as in "truex", are refused by the caller's next step.
  bool Literal(std::string_view word) {
    if (text.substr(at, word.size()) != word) return false;
    at += word.size();
    return true;
  }
};

}  // namespace

// Nesting is kept in inObject instead of by recursion, so deep input costs heap and not call
// stack. Either pointer may be null, and both are written only on failure.
bool IsValid(std::string_view text, size_t* errorAt, bool* badUtf8) {
  Validator v{text};
  std::vector<bool> inObject;  // per open level: an object (true) or an array
  const auto fail = [&] {
    if (errorAt != nullptr) *errorAt = v.at;
    if (badUtf8 != nullptr) *badUtf8 = v.badUtf8;
    return false;
  };
  for (;;) {
    // A value.
    v.SkipSpace();
    if (!v.More()) return fail();
    // Becomes false when a non-empty object or array was opened: the next thing needed is its
    // first value, not a comma or an end. An empty one counts as a finished value and is never
    // pushed.
    bool scalarDone = true;
    switch (v.Here()) {
      case '{':
        ++v.at;
        v.SkipSpace();
        if (v.More() && v.Here() == '}') {
          ++v.at;
        } else {
          inObject.push_back(true);
          if (!v.More() || v.Here() != '"' || !v.String()) return fail();
          v.SkipSpace();
          if (!v.More() || v.Here() != ':') return fail();
          ++v.at;
          scalarDone = false;
        }
        break;
      case '[':
        ++v.at;
        v.SkipSpace();
        if (v.More() && v.Here() == ']') {
          ++v.at;
        } else {
          inObject.push_back(false);
          scalarDone = false;
        }
        break;
      case '"':
        if (!v.String()) return fail();
        break;
      case 't':
        if (!v.Literal("true")) return fail();
        break;
      case 'f':
        if (!v.Literal("false")) return fail();
        break;
      case 'n':
        if (!v.Literal("null")) return fail();
        break;
      default:
        if (v.Here() != '-' && !IsDigit(v.Here())) return fail();
        if (!v.Number()) return fail();
        break;
    }
    if (!scalarDone) continue;
    // After a value: the next member or element, or the ends of the levels it closes.
    for (;;) {
      v.SkipSpace();
      // Outside all levels only whitespace may follow, so a second top-level value is refused.
      if (inObject.empty()) {
        if (v.More()) return fail();
        return true;
      }
      if (!v.More()) return fail();
      const char c = v.Here();
      // The bracket must match the innermost level, so "[1}" fails. The closed level is itself a
      // finished value, hence another turn of this loop.
      if (c == (inObject.back() ? '}' : ']')) {
        ++v.at;
        inObject.pop_back();
        continue;
      }
      if (c != ',') return fail();
      ++v.at;
      // A comma in an object must be followed by a key, which refuses {"a":1,}. In an array the
      // outer loop demands a value, which refuses [1,].
      if (inObject.back()) {
        v.SkipSpace();
        if (!v.More() || v.Here() != '"' || !v.String()) return fail();
        v.SkipSpace();
        if (!v.More() || v.Here() != ':') return fail();
        ++v.at;
      }
      break;
    }
  }
}

bool IsUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
    } else if (const size_t length = Utf8Length(bytes, i); length > 0) {
      i += length;
    } else {
      return false;
    }
  }
  return true;
}

// --- Reader ---

void Reader::SkipSpace() {
  while (at_ < text_.size() && IsSpace(text_[at_])) ++at_;
}

void Reader::AfterValue() { SkipSpace(); }

// Judges by the first byte and consumes nothing. The end of the text, a comma or a closing bracket
// also gives kNumber, so NextMember or NextElement has to be asked first.
Kind Reader::Peek() const {
  switch (at_ < text_.size() ? text_[at_] : '\0') {
    case 'n': return Kind::kNull;
    case 'f': return Kind::kFalse;
    case 't': return Kind::kTrue;
    case '"': return Kind::kString;
    case '[': return Kind::kArray;
    case '{': return Kind::kObject;
    default: return Kind::kNumber;
  }
}

void Reader::SkipString() {
  ++at_;
  while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
  ++at_;
}

// Expects at_ on the first byte of a value. Both bracket kinds share one depth count, which is
// enough when the brackets are known to match. For {"a":[1]} depth goes 1, 2, 1, 0.
void Reader::Skip() {
  size_t depth = 0;
  do {
    if (at_ >= text_.size()) return;
    const char c = text_[at_];
    if (c == '"') {
      SkipString();
      // In a do-while this jumps to the condition, so a string outside any level ends the loop
      // here.
      continue;
    }
    if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    }
    ++at_;
    // A scalar outside any level ends at the first byte that cannot continue it.
    if (depth == 0 && c != '}' && c != ']') {
      while (at_ < text_.size() && !IsSpace(text_[at_]) && text_[at_] != ',' && text_[at_] != '}' &&
             text_[at_] != ']') {
        ++at_;
      }
    }
  } while (depth > 0);
  AfterValue();
}

// Gives the value as written, with quotes and escapes kept. Skip also passes the whitespace behind
// the value, so the end is moved back over it.
std::string_view Reader::RawValue() {
  const size_t from = at_;
  Skip();
  size_t to = at_;
  while (to > from && IsSpace(text_[to - 1])) --to;
  return text_.substr(from, to - from);
}

// Expects at_ on the opening quote. Stretches without escapes are appended in one piece, and only
// the escapes are decoded singly.
void Reader::ReadString(std::string& out) {
  out.clear();
  ++at_;
  while (at_ < text_.size() && text_[at_] != '"') {
    size_t plain = at_;
    while (plain < text_.size() && text_[plain] != '"' && text_[plain] != '\\') ++plain;
    out.append(text_.substr(at_, plain - at_));
    at_ = plain;
    if (at_ >= text_.size() || text_[at_] != '\\') break;
    const char c = at_ + 1 < text_.size() ? text_[at_ + 1] : '\0';
    at_ += 2;
    switch (c) {
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'u': {
        unsigned long code = static_cast<unsigned long>(Hex4(text_, at_));
        at_ += 4;
        if (code >= 0xD800 && code <= 0xDBFF) {
          // at_ is now on the backslash of the low surrogate's escape, so its digits start two
          // further on. Example: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
          const unsigned long low = static_cast<unsigned long>(Hex4(text_, at_ + 2));
          at_ += 6;
          code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        AppendUtf8(code, out);
        break;
      }
      default: out += c; break;  // " \ /
    }
  }
  ++at_;
  AfterValue();
}

// The comma is optional here, so one call serves the first member and later ones. After true, at_
// is on the member's value, which must be read or skipped before the next call; after false, the
// closing brace is consumed.
bool Reader::NextMember(std::string& key) {
  if (at_ < text_.size() && text_[at_] == ',') ++at_, SkipSpace();
  if (at_ >= text_.size() || text_[at_] == '}') {
    ++at_;
    SkipSpace();
    return false;
  }
  ReadString(key);
  ++at_;  // the colon
  SkipSpace();
  return true;
}

// Works as NextMember does, but true consumes nothing of the element itself.
bool Reader::NextElement() {
  if (at_ < text_.size() && text_[at_] == ',') ++at_, SkipSpace();
  if (at_ >= text_.size() || text_[at_] == ']') {
    ++at_;
    SkipSpace();
    return false;
  }
  return true;
}

// --- Numbers and strings ---

bool ReadCount(std::string_view number, int64_t& n) {
  // Accepts whole numbers from 0 to 2^53 - 1 in any spelling and leaves n untouched on failure.
  // For "1.50e1" the digits are 150 and the exponent 1 - 2 = -1; dropping the trailing zero raises
  // it to 0, giving 15. "1.5" keeps -1 and is refused.
  size_t i = 0;
  const bool negative = i < number.size() && number[i] == '-';
  if (negative) ++i;
  // The significant digits (leading zeros dropped) and the power of ten they are scaled by.
  std::string_view whole, fraction;
  size_t from = i;
  while (i < number.size() && IsDigit(number[i])) ++i;
  whole = number.substr(from, i - from);
  if (i < number.size() && number[i] == '.') {
    from = ++i;
    while (i < number.size() && IsDigit(number[i])) ++i;
    fraction = number.substr(from, i - from);
  }
  if (whole.empty()) return false;
  int64_t exponent = 0;
  if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
    ++i;
    bool down = false;
    if (i < number.size() && (number[i] == '+' || number[i] == '-')) down = number[i++] == '-';
    if (i == number.size()) return false;
    for (; i < number.size() && IsDigit(number[i]); ++i) {
      // Growth stops once the exponent reaches a billion, so a long run of digits cannot overflow
      // it.
      if (exponent < 1000000000) exponent = exponent * 10 + (number[i] - '0');
    }
    if (down) exponent = -exponent;
  }
  if (i != number.size()) return false;
  // The digits as one string d1...dk with value d × 10^(exponent - |fraction|), without
  // its leading and trailing zeros.
  std::string digits;
  digits.reserve(whole.size() + fraction.size());
  digits.append(whole).append(fraction);
  exponent -= static_cast<int64_t>(fraction.size());
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    n = 0;  // zero, also -0
    return true;
  }
  const size_t last = digits.find_last_not_of('0');
  exponent += static_cast<int64_t>(digits.size() - 1 - last);
  digits = digits.substr(first, last - first + 1);
  // Zero has returned already, so "-0" passes while other negatives fail. A negative exponent
  // means a fraction remains. The limit of 16 digits, the length of 2^53 - 1, keeps value within
  // 64 bits and the scaling loop short.
  if (negative || exponent < 0 || static_cast<int64_t>(digits.size()) + exponent > 16) return false;
  uint64_t value = 0;
  for (char c : digits) value = value * 10 + static_cast<uint64_t>(c - '0');
  for (int64_t k = 0; k < exponent; ++k) value *= 10;
  if (value > (uint64_t{1} << 53) - 1) return false;
  n = static_cast<int64_t>(value);
  return true;
}

// Appends to out without clearing it. Bytes from 0x20 up, non-ASCII ones included, are copied
// unchanged, so the result is UTF-8 only if text is.
void AppendString(std::string_view text, std::string& out) {
  static const char kHex[] = "0123456789abcdef";
  out += '"';
  for (char c : text) {
    // Where char is signed, non-ASCII bytes are negative; compared as they are, they would pass
    // for control characters.
    const unsigned char u = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (u < 0x20) {
          out += "\\u00";
          out += kHex[u >> 4];
          out += kHex[u & 15];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

}  // namespace records::json
