// The report buffer and the sections both reports share.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "engine/judge.h"
#include "platform/cp932.h"
#include "report/report.h"
#include "support/golden.h"

namespace {

TEST(ReportBuffer, MeasuresWithoutDestinationAndWritesWithOne) {
  report::ReportBuffer buffer;
  report::ReportBegin(buffer, nullptr);
  report::ReportAppend(buffer, sj<"判">);
  report::ReportAppend(buffer, "\r\n");
  EXPECT_EQ(buffer.length, 4);

  char out[5];
  std::memset(out, 'x', sizeof out);
  report::ReportBegin(buffer, out);
  report::ReportAppend(buffer, sj<"判">);
  report::ReportAppend(buffer, "\r\n");
  EXPECT_EQ(buffer.length, 4);
  EXPECT_EQ(std::string(out, 5), std::string(sj<"判\r\n">, 4) + '\0');
}

// A growing buffer holds what the appends wrote, past its first storage too, and the
// numbers are formatted as printf formats them.
TEST(ReportBuffer, GrowsWithTheTextAndFormatsAsPrintf) {
  report::ReportBuffer buffer;
  report::ReportBeginGrowing(buffer);
  std::string expected;
  for (int i = 0; i < 2000; ++i) {
    report::ReportAppendF(buffer, "%2d.%3lld|%s|%4d%%\r\n", i % 120 - 10, -7LL * i, i % 2 ? "ab" : "", 123456 * i);
    char line[64];
    std::snprintf(line, sizeof line, "%2d.%3lld|%s|%4d%%\r\n", i % 120 - 10, -7LL * i, i % 2 ? "ab" : "", 123456 * i);
    expected += line;
  }
  report::ReportAppendF(buffer, "%.1f|%5.1f|%d", 33.39, 8.333, INT_MIN);
  expected += "33.4|  8.3|-2147483648";
  ASSERT_FALSE(buffer.failed);
  EXPECT_EQ(buffer.length, static_cast<int32_t>(expected.size()));
  EXPECT_EQ(std::string(buffer.owned.get()), expected);
}

std::string Header(const engine::JudgeContext& ctx) {
  char out[512];
  report::ReportBuffer buffer;
  report::ReportBegin(buffer, out);
  report::AppendReportHeader(buffer, ctx);
  return out;
}

TEST(ReportHeader, ManualInputNamesTheValuesAndATitleStandsAlone) {
  engine::JudgeContext ctx;
  ctx.addValue = 256;
  ctx.subtractValues[0] = 97;
  ctx.subtractValues[1] = 100;
  EXPECT_SAME_TEXT(Header(ctx), sj<"[加算値256／高設定減算値100／低設定減算値97での高設定判別]\r\n">);
  std::strcpy(ctx.title, sj<"X設定6判別">);
  EXPECT_SAME_TEXT(Header(ctx), sj<"[X設定6判別]\r\n">);
  std::strcpy(ctx.title, "100%");  // the title is text, never a format
  EXPECT_SAME_TEXT(Header(ctx), "[100%]\r\n");
}

std::string Criterion(double a, double b, const char* names = sj<"ベル">) {
  engine::JudgeContext ctx;
  ctx.targetSetting = 6;
  std::strcpy(ctx.roleNames, names);
  ctx.roleRateA[5] = a;
  ctx.roleRateB[5] = b;
  std::string out(512, '\0');
  report::ReportBuffer buffer;
  report::ReportBegin(buffer, out.data());
  report::AppendRoleRateCriterion(buffer, ctx);
  report::AppendRoleList(buffer, ctx);
  out.resize(static_cast<size_t>(buffer.length));
  return out;
}

struct CriterionCase {
  double a, b;
  const char* expected;  // criterion lines, without the role list
};

TEST(RoleRateCriterion, RatePairs) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const CriterionCase cases[] = {
      {0.25, 0.40, sj<"●判別子役出現率\r\n40%以上なら合格\r\n25%以下なら不合格\r\n※最低30回の試行を行う事\r\n">},
      {0.40, 0.25, sj<"●判別子役出現率\r\n40%以上なら不合格\r\n25%以下なら合格\r\n※最低30回の試行を行う事\r\n">},
      {0.30, 0.33, sj<"●判別子役出現率\r\n30%以上なら合格\r\n※最低510回の試行を行う事\r\n">},
      {0.33, 0.30, sj<"●判別子役出現率\r\n30%以下なら合格\r\n※最低510回の試行を行う事\r\n">},
      {0.2, 0.8, sj<"●判別子役出現率\r\n80%以上なら合格\r\n20%以下なら不合格\r\n※最低10回の試行を行う事\r\n">},
      {0.3, 0.3, ""},
      {nan, 0.3, ""},
      {0.3, nan, ""},
      // A zero denominator in a preset gives an infinite rate: no usable criterion.
      {inf, 0.3, ""},
      {0.3, -inf, ""},
      // Rates a hair apart: the trial count leaves 32 bits and is held at its largest.
      {0.5, 0.5 + 1e-9, sj<"●判別子役出現率\r\n50%以上なら合格\r\n※最低2147483640回の試行を行う事\r\n">},
      // Rates far outside 0..1 (hand-made presets) still format defined numbers.
      {0.0, 1e300, sj<"●判別子役出現率\r\n2000000000%以上なら合格\r\n0%以下なら不合格\r\n※最低10回の試行を行う事\r\n">},
  };
  for (const CriterionCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "A=" << c.a << " B=" << c.b);
    EXPECT_SAME_TEXT(Criterion(c.a, c.b), std::string(c.expected) + sj<"●判別子役\r\nベル\r\n">);
  }
}

TEST(RoleRateCriterion, NothingWithoutRoleNames) {
  EXPECT_SAME_TEXT(Criterion(0.25, 0.40, ""), "");
}

}  // namespace
