// The whole Slogai report, compared byte for byte with golden texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

#include "engine/judge.h"
#include "platform/cp932.h"
#include "report/report.h"
#include "support/golden.h"

namespace {

engine::JudgeContext Manual(int add, int target, int compared, int maxPlays) {
  engine::JudgeContext ctx;
  ctx.method = engine::MethodSlogai;
  ctx.addValue = add;
  ctx.subtractValues[0] = compared;
  ctx.subtractValues[1] = target;
  ctx.maxPlays = maxPlays;
  return ctx;
}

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
  engine::JudgeContext ctx = Manual(256, 100, c.compared, c.maxPlays);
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
  engine::JudgeContext ctx = Manual(256, 100, 97, 14);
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
  ctx = Manual(256, 100, 90, 12);
  ctx.evenOnly = 1;
  std::string even = Render(ctx);
  EXPECT_NE(even.find(sj<"※偶数払い出しのみ\r\n P  : OUT\r\n">), std::string::npos);
  EXPECT_NE(even.find(" 11 :  14\r\n"), std::string::npos);
}

TEST(SlogaiReport, OnePlayEndsWithTheColumnLine) {
  engine::JudgeContext ctx = Manual(256, 100, 97, 1);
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

// A row lists at most 100 payouts; a longer one shows the same payouts as a range, so a
// report for extreme values stays small.
TEST(SlogaiReport, LongRowsAreWrittenAsARange) {
  engine::JudgeContext ctx = Manual(3, 100, 1, 1);  // play 1: OUT 1..99
  std::string listed = "  0 :   1";
  char number[8];
  for (int x = 2; x <= 99; ++x) {
    std::snprintf(number, sizeof number, ",%3d", x);
    listed += number;
  }
  std::string text = Render(ctx);
  EXPECT_NE(text.find("\r\n" + listed + "\r\n"), std::string::npos);

  ctx = Manual(3, 101, 1, 1);  // play 1: OUT 1..100, still listed
  EXPECT_NE(Render(ctx).find(",100\r\n"), std::string::npos);
  ctx = Manual(3, 102, 1, 1);  // play 1: OUT 1..101
  EXPECT_NE(Render(ctx).find("\r\n  0 :   1-101\r\n"), std::string::npos);

  // The largest values the dialog allows stay far below a megabyte.
  ctx = Manual(1, 999, 1, 999);
  text = Render(ctx);
  EXPECT_LT(text.size(), 40000u);
}

}  // namespace
