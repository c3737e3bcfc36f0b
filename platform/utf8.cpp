/*
 * Checks and cuts UTF-8, and converts it to and from UTF-16 passed as plain bytes in either byte
 * order. Validation and the conversion to UTF-16 both walk the text with cp932::NextCodePoint,
 * which moves the index itself, so they accept the same input. The converters clear out before
 * reading, so the input must not be a view of out.
 */
#include "platform/utf8.h"

#include <cstdint>

#include "platform/cp932.h"

namespace platform {

bool IsValidUtf8(std::string_view text) {
  uint32_t cp = 0;
  for (size_t i = 0; i < text.size();) {
    if (!cp932::NextCodePoint(text, i, cp)) return false;
  }
  return true;
}

size_t Utf8CutLength(std::string_view text, size_t limit) {
  if (text.size() <= limit) return text.size();
  // The text is longer than limit here, so text[n] can be read. With bytes 61 E3 81 82 and limit
  // 3, n steps back from 82 over 81 to E3 and the result is 1.
  size_t n = limit;
  // Back over continuation bytes to the start of the character the cut falls in.
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

namespace {

void AppendUnit(uint32_t unit, bool bigEndian, std::string& out) {
  const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
  out += bigEndian ? high : low;
  out += bigEndian ? low : high;
}

void AppendUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};
  const int tail = cp < 0x800 ? 1 : cp < 0x10000 ? 2 : 3;
  out += static_cast<char>(kLead[tail] | (cp >> (6 * tail)));
  for (int k = tail - 1; k >= 0; --k) out += static_cast<char>(0x80 | ((cp >> (6 * k)) & 0x3F));
}

}  // namespace

bool Utf16ToUtf8(std::string_view utf16, bool bigEndian, std::string& out) {
  out.clear();
  if (utf16.size() % 2 != 0) return false;
  auto unit = [&](size_t i) {
    const uint32_t a = static_cast<unsigned char>(utf16[i]), b = static_cast<unsigned char>(utf16[i + 1]);
    return bigEndian ? a << 8 | b : b << 8 | a;
  };
  for (size_t i = 0; i < utf16.size(); i += 2) {
    uint32_t cp = unit(i);
    // A low surrogate met here has no high one before it, as a valid pair is consumed whole below.
    if (cp >= 0xDC00 && cp <= 0xDFFF) {
      out.clear();
      return false;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // With no whole unit left, 0 stands in and fails the range test below.
      const uint32_t low = i + 3 < utf16.size() ? unit(i + 2) : 0;
      if (low < 0xDC00 || low > 0xDFFF) {
        out.clear();
        return false;
      }
      // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    }
    AppendUtf8(cp, out);
  }
  return true;
}

bool Utf8ToUtf16(std::string_view utf8, bool bigEndian, std::string& out) {
  out.clear();
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = 0;
    if (!cp932::NextCodePoint(utf8, i, cp)) {
      out.clear();
      return false;
    }
    if (cp < 0x10000) {
      AppendUnit(cp, bigEndian, out);
    } else {
      AppendUnit(0xD800 + ((cp - 0x10000) >> 10), bigEndian, out);
      AppendUnit(0xDC00 + ((cp - 0x10000) & 0x3FF), bigEndian, out);
    }
  }
  return true;
}

}  // namespace platform
