// Shift-JIS (code page 932) character stepping.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// True for a byte that begins a two-byte Shift-JIS character (0x81..0x9F, 0xE0..0xFC).
constexpr bool IsSjisLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The width of the character at text[i]: 2 for a lead byte followed by another byte,
// else 1 (a lead byte at the very end stands alone).
constexpr size_t SjisCharWidth(std::string_view text, size_t i) {
  return IsSjisLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// The length of the longest prefix of text[0..n) that holds whole characters and is at
// most limit bytes: a cut there never splits a two-byte character.
size_t SjisCutLength(const char* text, size_t n, size_t limit);

// The start of the character that ends at or spans position pos - 1: one character
// back from pos, as CharPrev steps. 0 when pos is 0. A trail byte can look like any
// single-byte character, so the walk starts at the beginning of text.
size_t SjisCharPrev(std::string_view text, size_t pos);

// True for a character of the trim set: the full-width space (0x81 0x40), space, form
// feed, line feed, carriage return, horizontal tab, vertical tab.
bool IsSjisTrimChar(std::string_view text, size_t i);

// text without the characters of the trim set at both ends; the trim works by
// characters, so a trail byte is never taken for a character of its own.
std::string_view SjisTrim(std::string_view text);

// Compares two texts as lstrcmpi does for our needs: character by character, the ASCII
// letters of single-byte characters without regard to case, everything else (two-byte
// characters included, as a unit) by byte value. Negative, 0 or positive.
int SjisCompareNoCase(std::string_view a, std::string_view b);

}  // namespace platform
