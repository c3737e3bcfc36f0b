// UTF-8 byte checks, for texts that may come in either UTF-8 or Shift-JIS, and the
// conversions to and from UTF-16 (Notepad's "Unicode" files).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The length of the longest prefix of text that is at most limit bytes and does not end
// inside a character (a cut never leaves a lead byte without its continuation bytes).
size_t Utf8CutLength(std::string_view text, size_t limit);

// UTF-16 bytes (little- or big-endian, without a byte-order mark) as UTF-8 in out. False
// when they are no well-formed UTF-16: an odd number of bytes, or a surrogate without its
// partner; out is then empty.
bool Utf16ToUtf8(std::string_view utf16, bool bigEndian, std::string& out);

// UTF-8 text as UTF-16 bytes in out. False when it is no well-formed UTF-8; out is then
// empty.
bool Utf8ToUtf16(std::string_view utf8, bool bigEndian, std::string& out);

}  // namespace platform
