// The whole Slogai report, compared byte for byte with golden texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "engine/judge.h"
#include "support/judge_inputs.h"
#include "platform/cp932.h"
#include "report/render_capture.h"
#include "report/report.h"
#include "support/golden.h"

namespace {

using testsupport::SlogaiContext;

std::string Render(engine::JudgeContext& ctx) {
  EXPECT_EQ(engine::ComputeJudge(ctx), 0);
  report::ReportText text = report::RenderReport(ctx);
  engine::FreeResults(ctx);
  return text ? std::string(text.get()) : std::string();
}

struct GoldenCase {
  int compared;
  int maxPlays;
  int evenOnly;
  int rangeDisplay;
  const char* golden;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.golden; }

class SlogaiGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(SlogaiGolden, WholeReportMatches) {
  const GoldenCase& c = GetParam();
  engine::JudgeContext ctx = SlogaiContext(256, 100, c.compared, c.maxPlays);
  ctx.evenOnly = c.evenOnly;
  ctx.rangeDisplay = c.rangeDisplay;
  EXPECT_SAME_TEXT(Render(ctx), testsupport::ReadTestData(std::string("golden/") + c.golden));
}

INSTANTIATE_TEST_SUITE_P(
    FlagsAndValues, SlogaiGolden,
    ::testing::Values(GoldenCase{97, 100, 0, 0, "slogai_256_100_97_e0_r0.txt"},
                      GoldenCase{97, 100, 0, 1, "slogai_256_100_97_e0_r1.txt"},
                      GoldenCase{97, 100, 1, 0, "slogai_256_100_97_e1_r0.txt"},
                      GoldenCase{97, 100, 1, 1, "slogai_256_100_97_e1_r1.txt"},
                      GoldenCase{90, 30, 0, 0, "slogai_256_100_90_e0_r0.txt"},
                      GoldenCase{90, 30, 0, 1, "slogai_256_100_90_e0_r1.txt"},
                      GoldenCase{90, 30, 1, 0, "slogai_256_100_90_e1_r0.txt"},
                      GoldenCase{90, 30, 1, 1, "slogai_256_100_90_e1_r1.txt"}),
    [](const ::testing::TestParamInfo<GoldenCase>& p) {
      std::string name = p.param.golden;
      return name.substr(0, name.find('.'));
    });

// The first rows, written out, so the goldens themselves are anchored to known values.
TEST(SlogaiReport, FirstRowsOfTheDefaultTable) {
  engine::JudgeContext ctx = SlogaiContext(256, 100, 97, 14);
  EXPECT_SAME_TEXT(Render(ctx), testsupport::CrLfLines({
                                    sj<"[加算値256／高設定減算値100／低設定減算値97での高設定判別]">,
                                    sj<"●判別P">,
                                    sj<"BIG終了後P回消化した時点でOUT枚の払い出しがあれば次のプレイが判別P">,
                                    sj<"●判別表">,
                                    " P  : OUT",
                                    "  5 :   7",
                                    "  6 :   8",
                                    " 11 :  14",
                                    " 12 :  15",
                                    " 13 :  16",
                                }));
  ctx = SlogaiContext(256, 100, 90, 12);
  ctx.evenOnly = 1;
  std::string even = Render(ctx);
  EXPECT_NE(even.find(sj<"※偶数払い出しのみ\r\n P  : OUT\r\n">), std::string::npos);
  EXPECT_NE(even.find(" 11 :  14\r\n"), std::string::npos);
}

TEST(SlogaiReport, OnePlayEndsWithTheColumnLine) {
  engine::JudgeContext ctx = SlogaiContext(256, 100, 97, 1);
  std::string text = Render(ctx);
  const std::string tail = sj<"●判別表\r\n P  : OUT\r\n">;
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST(SlogaiReport, PresetWithTitleCriterionAndRoles) {
  engine::JudgeContext ctx;
  ctx.method = engine::MethodSlogai;
  ctx.addValue = 256;
  const int values[6] = {96, 96, 98, 98, 100, 100};
  std::memcpy(ctx.subtractValues, values, sizeof values);
  ctx.targetSetting = 6;
  ctx.maxPlays = 40;
  ctx.rangeDisplay = 1;
  std::strcpy(ctx.title, sj<"サンプル機A設定6判別">);
  std::strcpy(ctx.roleNames, sj<"チェリーとスイカ">);
  ctx.roleRateA[5] = 0.25;
  ctx.roleRateB[5] = 0.40;
  EXPECT_SAME_TEXT(Render(ctx), testsupport::ReadTestData("golden/slogai_preset.txt"));
}

}  // namespace

namespace {

// The rows of the table written out independently of the renderer, one entry per play
// count (empty when it has no row): the thresholds as ceilings of 3 i s / A in 64 bits,
// every number through snprintf. A row of more than rangeAbove payouts, or every row
// with rangeDisplay, shows its first and last payout.
std::vector<std::string> ExpectedRowList(int add, int target, int compared, int maxPlays, bool evenOnly,
                                         bool rangeDisplay, long long rangeAbove = -1) {
  std::vector<std::string> rows;
  char number[64];
  const long long step = evenOnly ? 2 : 1;
  for (long long i = 1; i <= maxPlays; ++i) {
    std::string& row = rows.emplace_back();
    long long t = (3 * i * target + add - 1) / add, c = (3 * i * compared + add - 1) / add;
    if (evenOnly) t += t % 2, c += c % 2;
    if (c >= t) continue;
    std::snprintf(number, sizeof number, "%3lld : %3lld", i - 1, c);
    row += number;
    const long long payouts = (t - 1 - c) / step + 1;
    if (rangeDisplay || (rangeAbove >= 0 && payouts > rangeAbove)) {
      if (payouts > 1) std::snprintf(number, sizeof number, "-%3lld", t - step), row += number;
    } else {
      for (long long x = c + step; x < t; x += step) std::snprintf(number, sizeof number, ",%3lld", x), row += number;
    }
    row += "\r\n";
  }
  return rows;
}

std::string ExpectedRows(int add, int target, int compared, int maxPlays, bool evenOnly, bool rangeDisplay,
                         long long rangeAbove = -1) {
  std::string joined;
  for (const std::string& row : ExpectedRowList(add, target, compared, maxPlays, evenOnly, rangeDisplay, rangeAbove)) {
    joined += row;
  }
  return joined;
}

// Everything up to and including the column line: the same for any number of plays.
std::string Preamble(int add, int target, int compared) {
  engine::JudgeContext ctx = SlogaiContext(add, target, compared, 1);
  std::string text = Render(ctx);
  const size_t column = text.find(" P  : OUT\r\n");
  return column == std::string::npos ? text : text.substr(0, column + 11);
}

constexpr const char* kLongRowsNote = sj<"※払い出しの多い行は範囲で表示\r\n">;
constexpr size_t kListedBound = 4u << 20;  // the largest report whose rows are all listed

// Rows of any length are listed one by one, as long as the report stays small enough.
TEST(SlogaiReport, LongRowsAreListedWhole) {
  struct Case {
    int add, target, compared, maxPlays;
    size_t size;  // 0: not checked
  };
  const Case cases[] = {
      {914, 584, 335, 261, 0},  // rows of up to 214 payouts
      {256, 100, 90, 999, 252409},
      {3, 102, 1, 1, 0},  // play 1: OUT 1..101
      {143, 777, 571, 605, 0},  // the largest listed table: payouts past 999 in most rows
  };
  for (const Case& c : cases) {
    engine::JudgeContext ctx = SlogaiContext(c.add, c.target, c.compared, c.maxPlays);
    const std::string text = Render(ctx);
    EXPECT_SAME_TEXT(text, Preamble(c.add, c.target, c.compared) +
                               ExpectedRows(c.add, c.target, c.compared, c.maxPlays, false, false));
    if (c.size != 0) {
      EXPECT_EQ(text.size(), c.size);
    }
  }
  // Even payouts only, rows across the border between three and four digits.
  {
    engine::JudgeContext even = SlogaiContext(143, 777, 571, 300);
    even.evenOnly = 1;
    const std::string preamble = Preamble(143, 777, 571);
    EXPECT_SAME_TEXT(Render(even), preamble.substr(0, preamble.size() - 11) + sj<"※偶数払い出しのみ\r\n P  : OUT\r\n"> +
                                       ExpectedRows(143, 777, 571, 300, true, false));
  }
  // A row of 101 payouts, written out literally.
  engine::JudgeContext ctx = SlogaiContext(3, 102, 1, 1);
  std::string row = "  0 :   1";
  for (int x = 2; x <= 101; ++x) row += (x < 100 ? (x < 10 ? ",  " : ", ") : ",") + std::to_string(x);
  EXPECT_NE(Render(ctx).find(" P  : OUT\r\n" + row + "\r\n"), std::string::npos);
}

// Only a report that would pass the bound writes its rows of over 100 payouts as
// ranges, and says so right after the column line.
TEST(SlogaiReport, OnlyAReportPastTheBoundWritesLongRowsAsRanges) {
  const int add = 100, target = 999, compared = 1;
  const std::string preamble = Preamble(add, target, compared);
  // The most plays whose listed report stays within the bound, counted row by row.
  const int searched = 300;
  const std::vector<std::string> rows = ExpectedRowList(add, target, compared, searched, false, false);
  int most = 0;
  for (size_t size = preamble.size(); most < searched; ++most) {
    size += rows[static_cast<size_t>(most)].size();
    if (size > kListedBound) break;
  }
  ASSERT_GT(most, 0);
  ASSERT_LT(most, searched);
  engine::JudgeContext ctx = SlogaiContext(add, target, compared, most);
  std::string text = Render(ctx);
  EXPECT_LE(text.size(), kListedBound);
  EXPECT_TRUE(text == preamble + ExpectedRows(add, target, compared, most, false, false));
  EXPECT_EQ(text.find(kLongRowsNote), std::string::npos);

  ctx = SlogaiContext(add, target, compared, most + 1);
  text = Render(ctx);
  EXPECT_SAME_TEXT(text, preamble + kLongRowsNote + ExpectedRows(add, target, compared, most + 1, false, false, 100));

  // The largest values the dialog allows, with odd payouts left out too.
  ctx = SlogaiContext(1, 999, 1, 999);
  ctx.evenOnly = 1;
  text = Render(ctx);
  const std::string even = Preamble(1, 999, 1);
  ASSERT_NE(even.find(" P  : OUT\r\n"), std::string::npos);
  EXPECT_SAME_TEXT(text, even.substr(0, even.size() - 11) + sj<"※偶数払い出しのみ\r\n P  : OUT\r\n"> + kLongRowsNote +
                             ExpectedRows(1, 999, 1, 999, true, false, 100));
  EXPECT_LT(text.size(), kListedBound);

  // The range display asked for: every row a range, no note.
  ctx = SlogaiContext(1, 999, 1, 999);
  ctx.rangeDisplay = 1;
  EXPECT_SAME_TEXT(Render(ctx), Preamble(1, 999, 1) + ExpectedRows(1, 999, 1, 999, false, true));
}

// The measuring pass counts the table without formatting it; both passes must agree
// for numbers of every width, signs included (a hand-filled context can wrap them).
TEST(SlogaiReport, MeasuredSizeIsTheWrittenSize) {
  struct Case {
    int add, target, compared, maxPlays, evenOnly, rangeDisplay;
  };
  const Case cases[] = {
      {256, 100, 97, 100, 0, 0}, {256, 100, 90, 999, 1, 0}, {7, 999, 3, 999, 0, 1},  {1, 999, 1, 999, 0, 0},
      {3, 999, 998, 999, 1, 1},  {1, 400, 399, 999, 0, 0},  {999, 998, 1, 999, 1, 0},
      // Thresholds past 32 bits wrap negative: rows of negative numbers, listed and as ranges.
      {1, 2147483, 2147482, 400, 0, 0}, {1, 2147483, 2147482, 999, 0, 0},
  };
  for (const Case& c : cases) {
    engine::JudgeContext ctx = SlogaiContext(c.add, c.target, c.compared, c.maxPlays);
    ctx.evenOnly = c.evenOnly;
    ctx.rangeDisplay = c.rangeDisplay;
    ASSERT_EQ(engine::ComputeJudge(ctx), 0);
    const std::string text =
        testsupport::Capture([&](report::ReportBuffer& out) { report::RenderThresholdReport(out, ctx); });
    engine::FreeResults(ctx);
    EXPECT_GT(text.size(), 0u) << c.add << " " << c.target << " " << c.compared;
  }
}

// A table beyond 32 bits even with long rows as ranges (only a hand-filled context can
// ask for one): no text, as when its allocation fails, and nothing is written.
TEST(SlogaiReport, AReportBeyond32BitsGivesNoText) {
  engine::JudgeContext ctx = SlogaiContext(1, 2, 1, 2000000);
  ctx.thresholdTable = engine::AllocInts(2 * int64_t{ctx.maxPlays});
  ASSERT_TRUE(ctx.thresholdTable);
  for (int64_t i = 0; i < ctx.maxPlays; ++i) {  // every row lists 100 ten-digit payouts
    ctx.thresholdTable[2 * i] = 1000000100;
    ctx.thresholdTable[2 * i + 1] = 1000000000;
  }
  EXPECT_EQ(report::RenderReport(ctx), nullptr);
  report::ReportBuffer measuring;
  report::ReportBegin(measuring, nullptr);
  EXPECT_EQ(report::RenderThresholdReport(measuring, ctx), -1);
}

}  // namespace
