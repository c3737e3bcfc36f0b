// The Slogai computation: thresholds and its refusals.
#include <gtest/gtest.h>

#include "engine/judge.h"
#include "support/judge_inputs.h"

namespace {

using testsupport::SlogaiContext;

// Checks thresholds worked out by hand, inputs that have to be refused, and how a preset finds the
// lower setting its target is compared with. The table holds two entries per play, the target's at
// 2P and the compared setting's at 2P + 1, where P is the play number less one. The checked
// entries are 3 x play x subtract value / add value, rounded up.
TEST(ThresholdTable, HoldsTheCeilingsOfBothSettings) {
  engine::JudgeContext ctx = SlogaiContext(256, 100, 97, 100);
  ASSERT_EQ(engine::ComputeJudge(ctx), 0);
  ASSERT_TRUE(ctx.thresholdTable);
  EXPECT_FALSE(ctx.dropSeq || ctx.keepSeq || ctx.limitCycle);
  // Play 6 (P = 5): T = ceil(1800 / 256) = 8, C = ceil(1746 / 256) = 7.
  EXPECT_EQ(ctx.thresholdTable[10], 8);
  EXPECT_EQ(ctx.thresholdTable[11], 7);
  // Play 100: T = ceil(30000 / 256) = 118, C = ceil(29100 / 256) = 114.
  EXPECT_EQ(ctx.thresholdTable[198], 118);
  EXPECT_EQ(ctx.thresholdTable[199], 114);
  engine::FreeResults(ctx);
  EXPECT_FALSE(ctx.thresholdTable);
}

TEST(ThresholdTable, RefusesInvalidInputs) {
  struct Case {
    const char* what;
    engine::JudgeContext ctx;
  };
  auto preset = [](int setting, std::initializer_list<int> values) {
    engine::JudgeContext ctx = SlogaiContext(256, 0, 0, 100);
    int k = 0;
    // Setting 1 lands at index 0, so targetSetting - 1 is the index of the target's own value.
    for (int v : values) ctx.subtractValues[k++] = v;
    ctx.targetSetting = setting;
    return ctx;
  };
  // The same inputs succeed in the test above, so only the flag can cause this refusal.
  engine::JudgeContext noReset = SlogaiContext(256, 100, 97, 100);
  noReset.noReset = 1;
  Case cases[] = {
      {"equal values", SlogaiContext(256, 100, 100, 100)},
      {"compared above target", SlogaiContext(256, 97, 100, 100)},
      {"no reset", std::move(noReset)},
      {"add value 0", SlogaiContext(0, 100, 97, 100)},
      {"negative add value", SlogaiContext(-256, 100, 97, 100)},
      {"target 0", SlogaiContext(256, 0, -3, 100)},
      {"compared 0", SlogaiContext(256, 100, 0, 100)},
      {"no plays", SlogaiContext(256, 100, 97, 0)},
      {"preset: all lower settings equal", preset(2, {97, 97})},
      {"preset: descending values", preset(6, {100, 100, 98, 98, 96, 96})},
      {"preset: setting 1", preset(1, {97, 98})},
      {"preset: setting 7", preset(7, {97, 98, 99, 100, 101, 102})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(engine::ComputeJudge(c.ctx), engine::kErrorBadSubtract);
    EXPECT_FALSE(c.ctx.thresholdTable);
  }
}

TEST(ThresholdTable, PresetSkipsLowerSettingsOfTheSameValue) {
  engine::JudgeContext ctx = SlogaiContext(256, 0, 0, 3);
  const int values[6] = {96, 96, 98, 98, 100, 100};
  for (int k = 0; k < 6; ++k) ctx.subtractValues[k] = values[k];
  ctx.targetSetting = 6;
  // Setting 5 shares the target's 100; comparing with it would be the refused case of equal
  // values, so success already shows it was skipped.
  ASSERT_EQ(engine::ComputeJudge(ctx), 0);
  // Play 3 against setting 4 (98): T = ceil(900 / 256) = 4, C = ceil(882 / 256) = 4.
  EXPECT_EQ(ctx.thresholdTable[4], 4);
  EXPECT_EQ(ctx.thresholdTable[5], 4);
  engine::FreeResults(ctx);
}

}  // namespace
