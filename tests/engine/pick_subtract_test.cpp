// Which subtract values are compared, and which error code each kind of bad input gives.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>

#include "engine/judge.h"
#include "platform/cp932.h"

namespace {

using engine::JudgeContext;

// Drives two entry points from tables: the choice of target and compared subtract values, and the
// whole computation with its return code. Pick rows check both outputs along with the flag, since
// a refused pick may still have assigned one or both. Error rows check the code first and then
// which result arrays the context holds, because the two methods fill different ones. Rows run as
// separately named parameterised tests, and a last test ties the codes to their message texts.
struct PickCase {
  const char* name;
  int32_t targetSetting;
  int32_t values[6];
  bool valid;
  int target;    // expected output, or the sentinel when it stays unassigned
  int compared;  // likewise
};

// Must differ from the values in the table below, or an output that was never written would look
// like a real pick.
constexpr int kUnset = -12345;

// Setting s takes its target from entry s - 1 and searches downwards for the first entry that
// differs. In PresetSkipsEqualSetting, setting 6 gives target 100; entry 4 is also 100 and is
// passed over, so entry 3 supplies 98. The search stops at a difference in either direction: with
// target 96 it takes 98, and the pick is refused because the compared value is higher. With
// setting 2 and two leading 97s nothing lower differs, so the compared output stays unset; the 99s
// above the setting are not considered.
const PickCase kPickCases[] = {
    {"ManualPair", 0, {97, 100, 0, 0, 0, 0}, true, 100, 97},
    {"ManualEqualStillAssignsBoth", 0, {100, 100, 0, 0, 0, 0}, false, 100, 100},
    {"ManualReversed", 0, {100, 97, 0, 0, 0, 0}, false, 97, 100},
    {"PresetSkipsEqualSetting", 6, {96, 96, 98, 98, 100, 100}, true, 100, 98},
    {"PresetNearestLowerIsHigher", 6, {100, 100, 98, 98, 96, 96}, false, 96, 98},
    {"PresetNoDifferingLowerSetting", 2, {97, 97, 99, 99, 99, 99}, false, 97, kUnset},
    {"PresetSettingTwo", 2, {96, 97, 0, 0, 0, 0}, true, 97, 96},
    {"SettingOne", 1, {96, 97, 98, 99, 100, 101}, false, kUnset, kUnset},
    {"SettingSeven", 7, {96, 97, 98, 99, 100, 101}, false, kUnset, kUnset},
    {"NegativeSetting", -1, {96, 97, 98, 99, 100, 101}, false, kUnset, kUnset},
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of PickCase.
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class PickSubtractTest : public testing::TestWithParam<PickCase> {};

TEST_P(PickSubtractTest, PicksTargetAndNearestDifferingLowerSetting) {
  const PickCase& p = GetParam();
  JudgeContext ctx;
  ctx.targetSetting = p.targetSetting;
  for (int k = 0; k < 6; ++k) ctx.subtractValues[k] = p.values[k];
  int target = kUnset, compared = kUnset;
  // EXPECT rather than ASSERT, so the outputs are still compared when the flag is wrong.
  EXPECT_EQ(engine::PickSubtractValues(ctx, target, compared), p.valid);
  EXPECT_EQ(target, p.target);
  EXPECT_EQ(compared, p.compared);
}

// The row name becomes part of the test name, so it must be unique within the table and hold only
// characters GoogleTest accepts there, which rules out spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Cases, PickSubtractTest, testing::ValuesIn(kPickCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Error codes of both methods. Manual cases put the compared value in entry 0 and the
// target in entry 1; preset cases give all six values.
struct ErrorCase {
  const char* name;
  int32_t method;
  int32_t targetSetting;
  // Manual rows list two values; aggregate initialization sets the other four to 0.
  int32_t values[6];
  int32_t addValue;
  int32_t judgeCredit;
  // Only Slogai refuses a nonzero value here; the Slomaga row that sets it still expects 0.
  int32_t noReset;
  int32_t maxPlays;
  int code;
};

constexpr int32_t kSlogai = engine::MethodSlogai, kSlomaga = engine::MethodSlomaga;

// The return-rate rows sit on the boundaries. 3 * 97 = 291 equals the add value and is refused; 3
// * 171 = 513 exceeds 2 * 256 = 512 and is refused, while 3 * 100 = 300 equals 2 * 150 and passes.
// The preset row picks 98 as compared value, and 3 * 98 = 294 again equals the add value.
// SlomagaTargetZero uses -3 as compared value to keep the pair in ascending order, so that order
// is not the reason for refusal. SlogaiNoReturnRateTest combines 291 with credit 51 to show that
// Slogai applies neither limit.
const ErrorCase kErrorCases[] = {
    // Slomaga, manual input, -1 conditions in their order.
    {"SlomagaValid", kSlomaga, 0, {97, 100}, 256, 30, 0, 100, 0},
    {"SlomagaEqualValues", kSlomaga, 0, {100, 100}, 256, 30, 0, 100, -1},
    {"SlomagaAddZero", kSlomaga, 0, {97, 100}, 0, 30, 0, 100, -1},
    {"SlomagaAddNegative", kSlomaga, 0, {97, 100}, -256, 30, 0, 100, -1},
    {"SlomagaTargetZero", kSlomaga, 0, {-3, 0}, 256, 30, 0, 100, -1},
    {"SlomagaComparedZero", kSlomaga, 0, {0, 100}, 256, 30, 0, 100, -1},
    {"SlomagaComparedNegative", kSlomaga, 0, {-97, 100}, 256, 30, 0, 100, -1},
    {"SlomagaCreditNegative", kSlomaga, 0, {97, 100}, 256, -1, 0, 100, -1},
    {"SlomagaCredit51", kSlomaga, 0, {97, 100}, 256, 51, 0, 100, -1},
    {"SlomagaCredit0Accepted", kSlomaga, 0, {97, 100}, 256, 0, 0, 100, 0},
    {"SlomagaCredit50Accepted", kSlomaga, 0, {97, 100}, 256, 50, 0, 100, 0},
    // -1 wins over -2: every -1 test comes first.
    {"SlomagaCredit51BeforeReturnRate", kSlomaga, 0, {97, 100}, 291, 51, 0, 100, -1},
    {"SlomagaComparedZeroBeforeReturnRate", kSlomaga, 0, {0, 100}, 999, 30, 0, 100, -1},
    {"SlomagaNoResetIgnored", kSlomaga, 0, {97, 100}, 256, 30, 1, 100, 0},
    // -2 conditions.
    {"SlomagaAddIsThreeCompared", kSlomaga, 0, {97, 100}, 291, 30, 0, 100, -2},
    {"SlomagaTargetAboveTwoThirds", kSlomaga, 0, {97, 171}, 256, 30, 0, 100, -2},
    {"SlomagaTargetAtTwoThirds", kSlomaga, 0, {97, 100}, 150, 30, 0, 100, 0},
    // Values only a preset carries: tested without overflow.
    {"SlomagaHugeCompared", kSlomaga, 0, {INT32_MAX - 1, INT32_MAX}, 256, 30, 0, 100, -2},
    {"SlomagaHugeTarget", kSlomaga, 0, {97, INT32_MAX}, 256, 30, 0, 100, -2},
    {"SlomagaAddBeyondRange", kSlomaga, 0, {400, 500}, 1000, 30, 0, 100, -3},
    {"SlomagaAddHuge", kSlomaga, 0, {INT32_MAX / 2, INT32_MAX / 2 + 1}, INT32_MAX, 30, 0, 100, -3},
    // Slomaga, preset input.
    {"SlomagaPresetValid", kSlomaga, 6, {96, 96, 98, 98, 100, 100}, 256, 30, 0, 100, 0},
    {"SlomagaPresetNearestLowerIsHigher", kSlomaga, 6, {100, 100, 98, 98, 96, 96}, 256, 30, 0, 100, -1},
    {"SlomagaPresetAllLowerEqual", kSlomaga, 2, {97, 97, 99, 99, 99, 99}, 256, 30, 0, 100, -1},
    {"SlomagaPresetSettingOne", kSlomaga, 1, {96, 97, 98, 99, 100, 101}, 256, 30, 0, 100, -1},
    {"SlomagaPresetReturnRate", kSlomaga, 6, {96, 96, 98, 98, 100, 100}, 294, 30, 0, 100, -2},
    // Slogai, -1 conditions in their order.
    {"SlogaiValid", kSlogai, 0, {97, 100}, 256, 30, 0, 100, 0},
    {"SlogaiEqualValues", kSlogai, 0, {100, 100}, 256, 30, 0, 100, -1},
    {"SlogaiNoReset", kSlogai, 0, {97, 100}, 256, 30, 1, 100, -1},
    {"SlogaiNoResetInvalidValues", kSlogai, 0, {100, 97}, 0, 30, 1, 0, -1},
    {"SlogaiAddZero", kSlogai, 0, {97, 100}, 0, 30, 0, 100, -1},
    {"SlogaiComparedZero", kSlogai, 0, {0, 100}, 256, 30, 0, 100, -1},
    {"SlogaiMaxPlaysZero", kSlogai, 0, {97, 100}, 256, 30, 0, 0, -1},
    {"SlogaiNoReturnRateTest", kSlogai, 0, {97, 100}, 291, 51, 0, 100, 0},
    {"SlogaiPresetNearestLowerIsHigher", kSlogai, 6, {100, 100, 98, 98, 96, 96}, 256, 30, 0, 100, -1},
    {"SlogaiPresetSettingTwoAllEqual", kSlogai, 2, {97, 97, 99, 99, 99, 99}, 256, 30, 0, 100, -1},
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ErrorCodeTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(ErrorCodeTest, ReturnsTheFirstFailingCondition) {
  const ErrorCase& p = GetParam();
  JudgeContext ctx;
  ctx.method = p.method;
  ctx.targetSetting = p.targetSetting;
  for (int k = 0; k < 6; ++k) ctx.subtractValues[k] = p.values[k];
  ctx.addValue = p.addValue;
  ctx.judgeCredit = p.judgeCredit;
  ctx.noReset = p.noReset;
  ctx.maxPlays = p.maxPlays;
  // Rows that break several conditions at once pin the order of the tests, so reordering the
  // checks in the engine can change the code expected here.
  EXPECT_EQ(engine::ComputeJudge(ctx), p.code);
  if (p.code != 0) {
    // A failed computation leaves nothing to release.
    EXPECT_FALSE(ctx.dropSeq);
    EXPECT_FALSE(ctx.keepSeq);
    EXPECT_FALSE(ctx.limitCycle);
    EXPECT_FALSE(ctx.thresholdTable);
  } else if (p.method == kSlomaga) {
    // Slomaga delivers its three arrays together and leaves the threshold table, which belongs to
    // Slogai, empty.
    EXPECT_TRUE(ctx.dropSeq && ctx.keepSeq && ctx.limitCycle);
    EXPECT_FALSE(ctx.thresholdTable);
  } else {
    EXPECT_TRUE(ctx.thresholdTable);
    EXPECT_FALSE(ctx.dropSeq || ctx.keepSeq || ctx.limitCycle);
  }
  // Reached for failed rows too, when the context holds no arrays, so releasing an empty context
  // has to work.
  engine::FreeResults(ctx);
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorCodeTest, testing::ValuesIn(kErrorCases),
                         [](const auto& p) { return std::string(p.param.name); });

// Texts are compared by content, not by pointer. Code 0 and the unassigned -6 both give a null
// pointer, so a caller must test for null before using the result as a string.
TEST(ErrorMessageTest, EachCodeHasItsFixedMessage) {
  EXPECT_STREQ(engine::ErrorMessage(-1), sj<"減算値が異常です。">);
  EXPECT_STREQ(engine::ErrorMessage(-2), sj<"対応していない子役還元率です。">);
  EXPECT_STREQ(engine::ErrorMessage(-3), sj<"メモリ不足により手順の作成を断念しました。">);
  EXPECT_STREQ(engine::ErrorMessage(-4), sj<"ノーリセット機の判別は不可能です。">);
  EXPECT_EQ(engine::ErrorMessage(0), nullptr);
  EXPECT_STREQ(engine::ErrorMessage(-5), sj<"検証で二通りの計算結果が一致しませんでした。">);
  EXPECT_EQ(engine::ErrorMessage(-6), nullptr);
}

}  // namespace
