/*
 * Tests reading and editing of INI text held in a string of Shift-JIS bytes, without touching a
 * disk. The readers look up a key in a named section and fall back to a default, while IniSetKey
 * changes the string in place and must leave the other lines alone. Most risks lie in the bytes:
 * trail bytes that equal "]" or a backslash, and line ends of CR, LF or both in one file. The
 * later tests therefore read values back after an edit as well as comparing whole files.
 */
#include "platform/ini.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"

namespace {

using platform::IniReadNumber;
using platform::IniReadText;
using platform::IniSetKey;

constexpr const char* kSection = sj<"リール坊">;

TEST(IniRead, FindsKeysOfTheSectionOnly) {
  // uMax appears four times, and only the one inside the wanted section with the value 3 may be
  // found: it is the first there, and the spaces around key and value do not count.
  const std::string file =
      sj<"; a comment\r\n"
         "uMax=1\r\n"  // before any section: no key of ours
         "[Other]\r\n"
         "uMax=2\r\n"
         "[リール坊]\r\n"
         "  UMAX = 3 \r\n"
         ";uCR=9\r\n"
         "uMax=4\r\n"
         "[Next]\r\n"
         "uCR=5\r\n">;
  EXPECT_EQ(IniReadNumber(file, kSection, "uMax", 0), 3);  // case-blind, first wins
  EXPECT_EQ(IniReadNumber(file, kSection, "uCR", 7), 7);   // the comment and [Next] do not count
  EXPECT_EQ(IniReadNumber(file, "other", "umax", 0), 2);
}

TEST(IniRead, SectionNameWithTrailBytesOfBrackets) {
  // ゾ is 0x83 0x5D: its trail byte is ']' and must not end the name.
  const std::string file = sj<"[ゾ表]\nkey=ok\n[ゾ]\nkey=no\n">;
  // Ending the name at the first 0x5D would leave a lone 0x83 for both headers, and the two
  // sections could not be told apart.
  EXPECT_EQ(IniReadText(file, sj<"ゾ表">, "key", "", 10), "ok");
  EXPECT_EQ(IniReadText(file, sj<"ゾ">, "key", "", 10), "no");
}

TEST(IniReadNumber, ReadsLeadingDigitsElseTheDefault) {
  struct Case {
    const char* value;
    int32_t expected;
  };
  // Digits are read up to the first other character, and a value with none gives the default 99.
  // Numbers outside 32 bits stop at the nearest limit: 2147483648 reads as 2147483647.
  const Case cases[] = {
      {"-5", -5},          {"+7", 7},   {"0012", 12},          {"12px", 12},
      {"", 99},            {"abc", 99}, {"-", 99},             {" 42 ", 42},
      {"2147483647", 2147483647},       {"2147483648", 2147483647},
      {"-2147483648", INT32_MIN},       {"-99999999999999999999", INT32_MIN},
      {"99999999999999999999999", INT32_MAX},
  };
  for (const Case& c : cases) {
    std::string file = std::string(sj<"[リール坊]\r\nn=">) + c.value + "\r\n";
    EXPECT_EQ(IniReadNumber(file, kSection, "n", 99), c.expected) << c.value;
  }
  // With neither section nor key the default is returned.
  EXPECT_EQ(IniReadNumber("", kSection, "n", 99), 99);
}

// A file whose lines end in lone CRs (old Macintosh programs) is read line by line, like
// one of LF or CR LF lines, and so is one that mixes them.
TEST(IniRead, LoneCrLineEnds) {
  for (const char* file : {"[a]\rx=1\r[b]\ry=2\r", "[a]\nx=1\r[b]\r\ny=2", "[a]\r\nx=1\n[b]\ry=2\n"}) {
    EXPECT_EQ(IniReadNumber(file, "a", "x", 0), 1) << testing::PrintToString(file);
    EXPECT_EQ(IniReadNumber(file, "b", "y", 0), 2) << testing::PrintToString(file);
    // y belongs to [b]; finding it under [a] would mean that the header after a lone CR was not
    // seen as a line.
    EXPECT_EQ(IniReadNumber(file, "a", "y", 0), 0) << testing::PrintToString(file);
  }
}

TEST(IniReadText, CutsAtAWholeCharacter) {
  const std::string file = sj<"[リール坊]\nt=abソ\n">;
  // The last argument counts the closing NUL: abソ is 4 bytes and needs 5. With 4 there is room for
  // 3 bytes, which would end on the lead byte 0x83, so the whole character goes.
  EXPECT_EQ(IniReadText(file, kSection, "t", "", 5), sj<"abソ">);
  EXPECT_EQ(IniReadText(file, kSection, "t", "", 4), "ab");  // 3 bytes would split ソ
  EXPECT_EQ(IniReadText(file, kSection, "missing", "def", 10), "def");
  // A size of 0 has no room even for the NUL and gives an empty text.
  EXPECT_EQ(IniReadText(file, kSection, "t", "", 0), "");
}

struct SetCase {
  const char* name;
  const char* before;
  const char* key;
  const char* value;
  const char* after;
  // Placed last with a default, so that only rows for another section have to name one.
  const char* section = kSection;
};

// In the row about a lone CR and an LF, the file's first line end is CR, so the new line would be
// "n=1\r". The blank line's "\n" follows it and would merge with that CR into one line end, so the
// new line ends in CR LF and the blank line survives. A replaced line takes the caller's spelling
// of the key, and a value is cut at its first line break.
const SetCase kSetCases[] = {
    {"empty file gets the section, CR LF", "", "a", "1", sj<"[リール坊]\r\na=1\r\n">},
    {"existing key replaced in place", sj<"[リール坊]\r\nx=0\r\na=old\r\ny=2\r\n">, "A", "1",
     sj<"[リール坊]\r\nx=0\r\nA=1\r\ny=2\r\n">},
    {"missing key after the section's last line, before blank lines",
     sj<"[リール坊]\r\nx=0\r\n; note\r\n\r\n[Other]\r\nk=v\r\n">, "a", "1",
     sj<"[リール坊]\r\nx=0\r\n; note\r\na=1\r\n\r\n[Other]\r\nk=v\r\n">},
    {"missing section appended, LF file keeps LF", "[Other]\nk=v\n", "a", "1",
     sj<"[Other]\nk=v\n[リール坊]\na=1\n">},
    {"file without a final line end", sj<"[リール坊]\r\nx=0">, "a", "1", sj<"[リール坊]\r\nx=0\r\na=1">},
    {"other file without a final line end", "; c", "a", "1", sj<"; c\r\n[リール坊]\r\na=1\r\n">},
    {"section name case-blind", "[other]\r\n", "k", "v", "[other]\r\nk=v\r\n", "OTHER"},
    {"a value cannot start a new line", "", "a", "x\r\n[evil]\r\nk=1", sj<"[リール坊]\r\na=x\r\n">},
    {"lone CR line ends are lines, and new lines end so too", sj<"[リール坊]\rx=0\r[b]\rk=v\r">, "a", "1",
     sj<"[リール坊]\rx=0\ra=1\r[b]\rk=v\r">},
    {"a missing section after lone CR lines", "[b]\rk=v\r", "a", "1", sj<"[b]\rk=v\r[リール坊]\ra=1\r">},
    {"a new line ended by a lone CR never joins an LF after it", "\r[a]\n\n[b]\n", "n", "1", "\r[a]\nn=1\r\n\n[b]\n", "a"},
    {"a key replaced between lone CRs", sj<"[リール坊]\ra=0\rb=1">, "a", "2", sj<"[リール坊]\ra=2\rb=1">},
    {"a comment that looks like the key is kept", sj<"[リール坊]\r\n;a=1\r\n">, "a", "2",
     sj<"[リール坊]\r\n;a=1\r\na=2\r\n">},
};

TEST(IniSetKey, KeepsEverythingElse) {
  for (const SetCase& c : kSetCases) {
    std::string file = c.before;
    IniSetKey(file, c.section, c.key, c.value);
    EXPECT_EQ(file, c.after) << c.name;
  }
}

// Setting one key leaves the value of every other key as it read before, whatever the
// line ends: a lone CR at the very end of the file ends the last line.
TEST(IniSetKey, LeavesTheValuesOfOtherKeys) {
  // These endings are ones where an added CR or LF could merge with a neighbour or become part of
  // the value before it. Section c is in none of the files, so it also covers appending a section.
  const char* files[] = {"[a]\nk=v\r", "[a]\r\nk=v\r", "[a]\nk=v", "[a]\nk=v\r\r\n", "[a]\nk=v\r\r",
                         "[a]\nk=v\n\r", "[b]\nk=w\r", "[a]\r", "[a]\nk=v\r\n[b]\nk=w\r"};
  for (const char* original : files) {
    for (const char* section : {"a", "b", "c"}) {
      std::string file = original;
      // Read before the edit, with "-" standing for a missing key, so a key that appears from
      // nowhere is noticed too.
      const std::string a = IniReadText(file, "a", "k", "-", 10), b = IniReadText(file, "b", "k", "-", 10);
      IniSetKey(file, section, "n", "1");
      EXPECT_EQ(IniReadText(file, "a", "k", "-", 10), a) << original << " [" << section << "]";
      EXPECT_EQ(IniReadText(file, "b", "k", "-", 10), b) << original << " [" << section << "]";
      EXPECT_EQ(IniReadNumber(file, section, "n", 0), 1) << original << " [" << section << "]";
    }
  }
  EXPECT_EQ(IniReadText("[a]\nk=v\r", "a", "k", "", 10), "v");
  std::string file = "[a]\nk=v\r";
  IniSetKey(file, "a", "n", "1");
  // The LF put before the new line turns the final CR into one CR LF. n=1 becomes the last line
  // and has no line end of its own, whereas the appended section below does end its lines.
  EXPECT_EQ(file, "[a]\nk=v\r\nn=1");
  file = "[a]\r\nk=v\r";
  IniSetKey(file, "c", "n", "1");
  EXPECT_EQ(file, "[a]\r\nk=v\r\n[c]\r\nn=1\r\n");
}

TEST(IniSetKey, ReadsBackWhatItWrote) {
  std::string file = "[x]\r\n";
  // The trail bytes here are 0x5C, 0x5C and 0x40, a backslash twice and "@" if taken as single
  // characters; they must come back unchanged.
  IniSetKey(file, kSection, "t", sj<"ソ表ァ">);
  IniSetKey(file, kSection, "n", "-5");
  EXPECT_EQ(IniReadText(file, kSection, "t", "", 260), sj<"ソ表ァ">);
  EXPECT_EQ(IniReadNumber(file, kSection, "n", 0), -5);
  IniSetKey(file, kSection, "t", "");
  // A key with an empty value is present, so the text is empty and not the default.
  EXPECT_EQ(IniReadText(file, kSection, "t", "def", 260), "");
}

}  // namespace
