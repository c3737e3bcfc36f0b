// Allocation failure at every allocation of a computation: each gives kErrorNoMemory and
// leaves no result array behind.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/judge.h"

namespace {

using engine::JudgeContext;

// Runs the computation once per input set with a default counter to learn how many allocations it
// makes, then repeats it with the limit at every count below that number, and finally at exactly
// that number. Each run gets a context and a counter of its own, so an array found after a failure
// can only come from that run, and no earlier count eats into the limit.
struct Case {
  const char* name;
  int32_t method, a, sT, sC, j, m, maxPlays;
};

const Case kCases[] = {
    {"SlomagaDefault", engine::MethodSlomaga, 256, 100, 97, 30, -1, 0},
    {"SlomagaTwoKinds", engine::MethodSlomaga, 256, 99, 98, 30, -1, 0},
    {"SlomagaFixedMaxBet", engine::MethodSlomaga, 256, 108, 107, 0, 7, 0},
    {"SlomagaSinglePlayCycle", engine::MethodSlomaga, 150, 100, 97, 30, -1, 0},
    {"Slogai", engine::MethodSlogai, 256, 100, 97, 0, -1, 999},
};

// The compared value sC goes to index 0 and the target sT to index 1, the reverse of their order
// in Case.
JudgeContext Inputs(const Case& c) {
  JudgeContext ctx;
  ctx.method = c.method;
  ctx.addValue = c.a;
  ctx.subtractValues[0] = c.sC;
  ctx.subtractValues[1] = c.sT;
  ctx.judgeCredit = c.j;
  ctx.maxBetPlays = c.m;
  ctx.maxPlays = c.maxPlays;
  return ctx;
}

bool AnyResult(const JudgeContext& ctx) {
  return ctx.dropSeq || ctx.keepSeq || ctx.limitCycle || ctx.thresholdTable;
}

TEST(AllocationFailureTest, EveryAllocationFailsCleanly) {
  for (const Case& c : kCases) {
    JudgeContext counted = Inputs(c);
    engine::Allocations all;
    ASSERT_EQ(engine::ComputeJudge(counted, all), 0) << c.name;
    ASSERT_GT(all.made, 0) << c.name;
    // failAt is the number of allocations granted before the refusal: 0 refuses the first, made -
    // 1 the last.
    for (int64_t failAt = 0; failAt < all.made; ++failAt) {
      JudgeContext ctx = Inputs(c);
      engine::Allocations limited;
      limited.failAfter = failAt;
      EXPECT_EQ(engine::ComputeJudge(ctx, limited), engine::kErrorNoMemory)
          << c.name << ", allocation " << failAt << " of " << all.made;
      EXPECT_FALSE(AnyResult(ctx)) << c.name << ", allocation " << failAt << " of " << all.made;
    }
    // With every allocation granted the computation succeeds as before.
    JudgeContext ctx = Inputs(c);
    engine::Allocations enough;
    enough.failAfter = all.made;
    EXPECT_EQ(engine::ComputeJudge(ctx, enough), 0) << c.name;
    EXPECT_EQ(enough.made, all.made) << c.name;
  }
}

}  // namespace
