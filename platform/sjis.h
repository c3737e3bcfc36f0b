// Shift-JIS (code page 932) character stepping.
#pragma once

#include <cstddef>

namespace platform {

// True for a byte that begins a two-byte Shift-JIS character (0x81..0x9F, 0xE0..0xFC).
constexpr bool IsSjisLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The length of the longest prefix of text[0..n) that holds whole characters and is at
// most limit bytes: a cut there never splits a two-byte character.
size_t SjisCutLength(const char* text, size_t n, size_t limit);

}  // namespace platform
