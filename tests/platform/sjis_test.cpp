#include "platform/sjis.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
