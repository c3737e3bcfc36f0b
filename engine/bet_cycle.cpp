// The Slomaga method: validation and the bet cycle.
#include <cstdint>

#include "engine/judge.h"
#include "engine/slomaga.h"

namespace engine {

int BuildBetCycle(JudgeContext& ctx, Allocations& allocations) {
  return BuildBetCycleWith(ctx, CandidateMode::kCount, allocations);
}

int BuildBetCycleWith(JudgeContext& ctx, CandidateMode mode, Allocations& allocations) {
  int target = 0, compared = 0;
  if (!PickSubtractValues(ctx, target, compared)) return kErrorBadSubtract;
  const int32_t a = ctx.addValue;
  if (a <= 0 || target <= 0 || compared <= 0 || target <= compared) return kErrorBadSubtract;
  if (ctx.judgeCredit < 0 || ctx.judgeCredit > 50) return kErrorBadSubtract;
  // The return-rate tests in 64 bits: a preset may carry any 32-bit value.
  if (3 * int64_t{compared} <= a) return kErrorReturnRate;
  if (3 * int64_t{target} > 2 * int64_t{a}) return kErrorReturnRate;
  // Beyond the dialog's range of add values the cycle and the sequences grow with the
  // add value; refuse rather than build a table nobody can follow. The subtract values
  // are then below 2 / 3 of it, so every product below stays far inside 32 bits.
  if (a > kMaxAddValue) return kErrorNoMemory;
  const int32_t sT = target, sC = compared;

  const int32_t f = a / (3 * sC - a);              // longest run that keeps BC from falling
  const int32_t g = (3 * sT - 1) / (3 * sT - a);   // shortest run that keeps BT from rising
  CycleShape shape{g, 1, 0, 0};  // g <= f: one group of run g serves both balances
  if (g > f) {
    // Mix runs f and g until neither balance drifts the wrong way over a cycle. The
    // search ends (g = f + 1 here); the bound on the cycle length only guards the
    // arithmetic.
    int32_t countA = 1, countB = 1;
    for (;;) {
      const int32_t plays = f * countA + g * countB;
      if (plays > kMaxCyclePlays) return kErrorNoMemory;
      const int32_t x = a * (plays + countA + countB);
      if (x < 3 * sC * plays) {
        ++countA;
      } else if (x > 3 * sT * plays) {
        ++countB;
      } else {
        break;
      }
    }
    shape = {f, countA, g, countB};
  }
  return BuildBetSequences(ctx, shape, mode, allocations);
}

}  // namespace engine
