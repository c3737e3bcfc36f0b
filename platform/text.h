// Conversions between Shift-JIS (code page 932) and UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Converts code page 932 bytes to UTF-8. A byte that is no valid character becomes "?".
std::string Cp932ToUtf8(std::string_view cp932);

// The same, appended to out in one pass: runs of ASCII bytes are copied as they stand.
void AppendCp932AsUtf8(std::string_view cp932, std::string& out);

// Converts UTF-8 to code page 932. Returns false (and leaves out unconvertible
// characters) when the input is not valid UTF-8 or holds a character CP932 lacks.
bool Utf8ToCp932(std::string_view utf8, std::string& out);

// True when a and b hold the same characters: byte for byte, except that a character
// CP932 has under two codes (NEC row 13, the NEC-selected and the IBM extensions: 纊, Ⅰ,
// ¬, ∵ and the like) matches under either, so a text that went through UTF-8 and back
// still matches. A byte that begins no character matches only itself.
bool Cp932SameText(std::string_view a, std::string_view b);

}  // namespace platform
