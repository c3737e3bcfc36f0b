#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>

#include "platform/cp932.h"

namespace {

using platform::SjisCharPrev;
using platform::SjisCompareNoCase;
using platform::SjisTrim;

// Literals become Shift-JIS: ソ is 0x83 0x5C, ァ 0x83 0x40, メ 0x83 0x81, "　" 0x81 0x40.
struct TrimCase {
  const char* name;
  const char* input;
  const char* expected;
};

const TrimCase kTrimCases[] = {
    {"nothing to trim", "abc", "abc"},
    {"ASCII white space at both ends", " \t\f\v\r\nabc \r\n", "abc"},
    {"full-width spaces at both ends", sj<"　 a b　　">, "a b"},
    {"only white space", sj<" 　\t">, ""},
    {"empty", "", ""},
    {"trail byte 0x5C stays", sj<"　ソ表　">, sj<"ソ表">},
    {"trail byte 0x40 after 0x83 is no full-width space", sj<"ァ">, sj<"ァ">},
    {sj<"ァ at both ends stays">, sj<"ァxァ">, sj<"ァxァ">},
    // メ ends in 0x81; with "@" (0x40) after it a byte-wise trim would see 0x81 0x40.
    {sj<"メ then @ is no full-width space">, sj<"x メ@">, sj<"x メ@">},
    {sj<"メ then @ then a full-width space">, sj<"メ@　">, sj<"メ@">},
};

TEST(SjisTrim, TrimsWholeCharactersOfTheSet) {
  for (const TrimCase& c : kTrimCases) {
    EXPECT_EQ(std::string(SjisTrim(c.input)), c.expected) << c.name;
  }
}

TEST(SjisTrim, LeadByteAtTheEndStandsAlone) {
  std::string s = "a \x83";
  EXPECT_EQ(std::string(SjisTrim(s)), s);
  std::string t = " \x81";  // a lone 0x81 is no full-width space
  EXPECT_EQ(std::string(SjisTrim(t)), "\x81");
}

TEST(SjisCharPrev, StepsOneCharacterBack) {
  std::string s = sj<"aソ表b">;  // a 83 5C 95 5C b
  EXPECT_EQ(SjisCharPrev(s, 6), 5u);
  EXPECT_EQ(SjisCharPrev(s, 5), 3u);  // 0x5C is a trail byte here, not a character
  EXPECT_EQ(SjisCharPrev(s, 3), 1u);
  EXPECT_EQ(SjisCharPrev(s, 1), 0u);
  EXPECT_EQ(SjisCharPrev(s, 0), 0u);
  // 0x83 0x81 0x40: メ then "@", so one back from the end is the "@".
  std::string t = sj<"メ@">;
  EXPECT_EQ(SjisCharPrev(t, 3), 2u);
}

TEST(SjisCompareNoCase, FoldsAsciiLettersOnly) {
  EXPECT_EQ(SjisCompareNoCase("NR", "nr"), 0);
  EXPECT_EQ(SjisCompareNoCase("Nr", "NR"), 0);
  EXPECT_LT(SjisCompareNoCase("abc", "ABD"), 0);
  EXPECT_GT(SjisCompareNoCase("b", "A"), 0);
  EXPECT_LT(SjisCompareNoCase("ab", "abc"), 0);
  EXPECT_EQ(SjisCompareNoCase(sj<"リール坊">, sj<"リール坊">), 0);
  // ア is 0x83 0x41 and 0x83 0x61 is another character: a trail byte is never folded.
  EXPECT_NE(SjisCompareNoCase("\x83\x41", "\x83\x61"), 0);
  EXPECT_GT(SjisCompareNoCase("Z", "a"), 0);
  EXPECT_LT(SjisCompareNoCase("A", sj<"ア">), 0);  // single bytes by value before lead bytes
}

// The comparison read as its contract states it, one character after the other: the
// reference for texts whose common start is passed over in larger steps.
int ReferenceCompare(std::string_view a, std::string_view b) {
  auto width = [](std::string_view t, size_t i) {
    const unsigned char c = static_cast<unsigned char>(t[i]);
    return ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) && i + 1 < t.size() ? 2u : 1u;
  };
  auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32u : unsigned{c}; };
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const size_t wa = width(a, i), wb = width(b, j);
    // A character as a number: a single byte folded, a two-byte one as lead * 256 + trail,
    // a lone lead byte as lead * 256 (before the two-byte characters of that lead).
    auto key = [&](std::string_view t, size_t k, size_t w) {
      const unsigned char c = static_cast<unsigned char>(t[k]);
      if (w == 2) return c * 512u + 256u + static_cast<unsigned char>(t[k + 1]);
      return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? c * 512u : fold(c) * 512u;
    };
    const unsigned ka = key(a, i, wa), kb = key(b, j, wb);
    if (ka != kb) return ka < kb ? -1 : 1;
    i += wa;
    j += wb;
  }
  return i < a.size() ? 1 : j < b.size() ? -1 : 0;
}

// Texts with long common starts of ASCII, kana and two-byte characters, differing in
// case, in a trail byte, or in a lone lead byte at the end.
TEST(SjisCompareNoCase, AgreesWithTheCharacterByCharacterReading) {
  const std::string pieces[] = {"a", "A", "z", "Z", "0", " ", "\x83\x41", "\x83\x61", "\x83", "\xB1", "\x81\x40",
                                "\xFC\xFC", "abcdefgh", "ABCDEFGH"};
  std::mt19937 random(11);
  auto text = [&] {
    std::string t;
    for (int n = static_cast<int>(random() % 6); n > 0; --n) t += pieces[random() % std::size(pieces)];
    return t;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::string common = text(), a = common + text(), b = common + text();
    const int want = ReferenceCompare(a, b);
    const int got = SjisCompareNoCase(a, b);
    ASSERT_EQ((got > 0) - (got < 0), want) << testing::PrintToString(a) << " " << testing::PrintToString(b);
  }
}

}  // namespace
