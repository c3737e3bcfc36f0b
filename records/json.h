// A small JSON reader and writer for the records file: bytes in memory, no recursion over
// the input, memory and time linear in its size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace records::json {

// Whether text is one JSON value (RFC 8259) with white space around it, in UTF-8 without
// lone surrogates in its escapes (a leading byte order mark is skipped by the caller).
// Nesting is followed with a stack of one bit a level, so any depth costs no more than the
// text. Fills *errorAt with the offset of the first byte that is wrong, and *badUtf8 with
// whether that byte is one of a broken UTF-8 sequence.
bool IsValid(std::string_view text, size_t* errorAt, bool* badUtf8);

// Whether bytes are well-formed UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// The kinds of value, told by a value's first byte.
enum class Kind { kNull, kFalse, kTrue, kNumber, kString, kArray, kObject };

// A reader of a text IsValid accepted, and only of such a text: every call expects a value
// (or a member, or an element) to stand at the position and moves past it.
class Reader {
 public:
  explicit Reader(std::string_view text, size_t at = 0) : text_(text), at_(at) { SkipSpace(); }

  size_t Position() const { return at_; }
  Kind Peek() const;
  // Moves past the value at the position, whatever its kind and depth (no recursion).
  void Skip();
  // The string at the position, unescaped into out (UTF-8).
  void ReadString(std::string& out);
  // The text of the value at the position as it stands in the file.
  std::string_view RawValue();
  // Enters the object or array at the position.
  void Enter() { ++at_, SkipSpace(); }
  // Inside an object: false at its end (moved past), else reads the next member's name
  // into key and stands at its value.
  bool NextMember(std::string& key);
  // Inside an array: false at its end (moved past), else stands at the next element.
  bool NextElement();

 private:
  void SkipSpace();
  void SkipString();
  void AfterValue();

  std::string_view text_;
  size_t at_;
};

// A whole number n, 0 <= n <= 2^53 - 1, from the text of a JSON number, exactly: false
// for any other number (a fraction, a negative number, one too large). 1.0, 1e2 and -0
// are whole numbers.
bool ReadCount(std::string_view number, int64_t& n);

// Appends text as a JSON string: `"` and `\` escaped, \b \f \n \r \t, other control
// characters as \u00xx; everything else as it stands.
void AppendString(std::string_view text, std::string& out);

}  // namespace records::json
