// Code page 932 (Shift-JIS) from Unicode, at compile time and at run time.
//
// The sources and plain string literals are UTF-8. A Japanese text is written
// sj<"●判別P\r\n"> and the compiler turns it into the CP932 bytes: the result is a static
// NUL-terminated const char array, so it serves wherever a string literal does (sizeof
// counts its bytes and the NUL). A character CP932 lacks stops the compilation.
// (A variable template rather than a literal operator: Clang 14 crashes printing a
// diagnostic note about an expression that holds a string literal operator template.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "platform/cp932_encode_table.h"

namespace platform::cp932 {

// The code point of the UTF-8 character at text[i], advancing i past it; false (i
// unchanged) for a byte that begins no well-formed character (an overlong form, a
// surrogate, a value above U+10FFFF, a cut sequence).
constexpr bool NextCodePoint(std::string_view text, size_t& i, uint32_t& cp) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char b = byte(i);
  size_t length = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (length == 0 || text.size() - i < length) return false;
  uint32_t value = length == 1 ? b : b & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return false;
    value = value << 6 | (byte(i + k) & 0x3F);
  }
  constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
  cp = value;
  i += length;
  return true;
}

// The CP932 code of a code point (below 0x100 for a one-byte character), or -1 when
// CP932 lacks it. A binary search over the sorted table; ASCII is itself.
constexpr int32_t Encode(uint32_t cp) {
  if (cp < 0x80) return static_cast<int32_t>(cp);
  size_t lo = 0, hi = std::size(kEncode);
  while (lo < hi) {
    size_t mid = lo + (hi - lo) / 2;
    uint32_t key = kEncode[mid] >> 16;
    if (key == cp) return static_cast<int32_t>(kEncode[mid] & 0xFFFF);
    if (key < cp) lo = mid + 1;
    else hi = mid;
  }
  return -1;
}

constexpr bool IsIgnored(uint32_t cp) { return cp >= kIgnoredFirst && cp <= kIgnoredLast; }

// Appends the CP932 bytes of a UTF-8 text through put(char), each code point's code
// taken from encode (Encode, or one that gives the same codes). False when a byte begins
// no well-formed character or a character is one CP932 lacks: that byte or character is
// left out and the rest converted.
template <typename EncodeFn, typename Put>
constexpr bool EncodeUtf8With(std::string_view utf8, EncodeFn encode, Put put) {
  bool ok = true;
  for (size_t i = 0; i < utf8.size();) {
    uint32_t cp = 0;
    if (!NextCodePoint(utf8, i, cp)) {
      ok = false;
      ++i;
      continue;
    }
    if (IsIgnored(cp)) continue;
    int32_t code = encode(cp);
    if (code < 0) {
      ok = false;
      continue;
    }
    if (code > 0xFF) put(static_cast<char>(code >> 8));
    put(static_cast<char>(code & 0xFF));
  }
  return ok;
}

// The same with Encode: for the compiler's literals (the program's own run-time
// conversion, platform::Utf8ToCp932, reads the decoder's table instead, so a program
// carries one table).
template <typename Put>
constexpr bool EncodeUtf8(std::string_view utf8, Put put) {
  return EncodeUtf8With(utf8, Encode, put);
}

// A string literal as a template argument (deduced from it): its bytes, NUL included.
template <size_t N>
struct Utf8Literal {
  char bytes[N];
  consteval Utf8Literal(const char (&text)[N]) {
    for (size_t i = 0; i < N; ++i) bytes[i] = text[i];
  }
  constexpr std::string_view View() const { return {bytes, N - 1}; }
};

template <size_t N>
struct Sjis {
  char text[N];
};

// Named in the compiler's message when a literal holds a character CP932 lacks.
void LiteralHoldsACharacterCp932Lacks();

template <Utf8Literal S>
consteval auto EncodeLiteral() {
  constexpr size_t length = [] {
    size_t n = 0;
    if (!EncodeUtf8(S.View(), [&](char) { ++n; })) LiteralHoldsACharacterCp932Lacks();
    return n;
  }();
  Sjis<length + 1> out{};
  size_t n = 0;
  EncodeUtf8(S.View(), [&](char c) { out.text[n++] = c; });
  return out;
}

template <Utf8Literal S>
inline constexpr auto kSjis = EncodeLiteral<S>();

}  // namespace platform::cp932

// sj<"テキスト">: the CP932 bytes of the text as a static const char array.
template <platform::cp932::Utf8Literal S>
inline constexpr auto& sj = platform::cp932::kSjis<S>.text;
