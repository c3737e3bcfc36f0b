// UTF-8 byte checks, for texts that may come in either UTF-8 or Shift-JIS.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// True when text is well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view text);

// The length of the longest prefix of text that is at most limit bytes and does not end
// inside a character (a cut never leaves a lead byte without its continuation bytes).
size_t Utf8CutLength(std::string_view text, size_t limit);

}  // namespace platform
