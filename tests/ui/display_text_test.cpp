// The report box's cut of long reports, on synthetic texts.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp932.h"
#include "support/golden.h"
#include "ui/procedure.h"

namespace {

const std::string kNotice = ui::kTruncationNotice;

// length bytes of 'x' with an LF at each given position.
std::string TextWithLineFeeds(size_t length, std::initializer_list<size_t> lineFeeds) {
  std::string text(length, 'x');
  for (size_t p : lineFeeds) text[p] = '\n';
  return text;
}

// length bytes made of lines of lineLength bytes, each ending in CR LF.
std::string Lines(size_t length, size_t lineLength) {
  std::string text(length, 'x');
  for (size_t p = lineLength - 1; p < length; p += lineLength) {
    text[p - 1] = '\r';
    text[p] = '\n';
  }
  return text;
}

TEST(DisplayText, NoticeIsFortyTwoBytes) {
  EXPECT_EQ(kNotice.size(), 42u);
  EXPECT_SAME_TEXT(kNotice, sj<"\r\n※以下省略\r\n（ファイルには保存されます）">);
}

struct CutCase {
  const char* name;
  std::string report;
  size_t kept;  // bytes of the report shown before the notice; npos: shown whole
};

TEST(DisplayText, CutsAtTheLastLineEndThatLeavesRoomForTheNotice) {
  const size_t whole = std::string::npos;
  const CutCase cases[] = {
      {"exactly the limit is shown whole", Lines(10000, 100), whole},
      {"short report shown whole", Lines(300, 100), whole},
      {"one byte over the limit is cut", Lines(10001, 100), 9900},
      {"20000 bytes of 100-byte lines: cut after the LF at 9999", Lines(20000, 100), 10000},
      {"LF at 9999 leaves only 20 bytes: cut after the LF at 9899",
       TextWithLineFeeds(10020, {9899, 9999}), 9900},
      {"LF followed by exactly 42 bytes qualifies", TextWithLineFeeds(10042, {9999}), 10000},
      {"LF followed by 41 bytes does not", TextWithLineFeeds(10041, {5000, 9999}), 5001},
      {"an LF at 10000 is beyond the first 10000 bytes", TextWithLineFeeds(20000, {10000}), 0},
      {"no LF in the first 10000 bytes: the notice alone", TextWithLineFeeds(10500, {10200}), 0},
      {"no LF at all", std::string(15000, 'x'), 0},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string expected = c.kept == whole ? c.report : c.report.substr(0, c.kept) + kNotice;
    EXPECT_EQ(ui::DisplayText(c.report), expected);
  }
  EXPECT_EQ(ui::DisplayText(Lines(20000, 100)).size(), 10042u);
}

TEST(DisplayText, ShiftJisTextIsCutOnlyAtLineEnds) {
  // Trail bytes of two-byte characters are never 0x0A, so a line of Japanese text ends
  // the shown part whole.
  std::string line = sj<"判別表の行\r\n">;  // 12 bytes
  std::string report;
  while (report.size() < 20000) report += line;
  std::string shown = ui::DisplayText(report);
  size_t kept = shown.size() - kNotice.size();
  EXPECT_EQ(kept, 9996u);  // 833 whole lines
  EXPECT_EQ(shown.substr(0, kept), report.substr(0, kept));
  EXPECT_EQ(shown.substr(kept), kNotice);
}

}  // namespace
