// The Slogai method: payout thresholds of the target and the compared setting.
#include "engine/allocate.h"
#include "engine/judge.h"

namespace engine {

int BuildThresholdTable(JudgeContext& ctx, Allocations& allocations) {
  int target = 0, compared = 0;
  bool valid = PickSubtractValues(ctx, target, compared);
  if (!valid || ctx.noReset || ctx.addValue <= 0 || target <= 0 || compared <= 0 ||
      target <= compared || ctx.maxPlays < 1) {
    return kErrorBadSubtract;
  }
  IntArray table = Allocate<int32_t>(allocations, 2 * int64_t{ctx.maxPlays});
  if (!table) return kErrorNoMemory;
  const int64_t a = ctx.addValue;
  // Ceilings of 3 i s / A. The dialog keeps every product far inside 32 bits; 64-bit
  // intermediates keep values from a hand-filled context from overflowing as well.
  for (int64_t i = 1; i <= ctx.maxPlays; ++i) {
    table[2 * (i - 1)] = static_cast<int32_t>((a + 3 * i * target - 1) / a);
    table[2 * (i - 1) + 1] = static_cast<int32_t>((a + 3 * i * compared - 1) / a);
  }
  ctx.thresholdTable = std::move(table);
  return 0;
}

}  // namespace engine
