// The Slomaga method: the judge play of every credit display.
#include <cstdint>

#include "engine/judge.h"
#include "engine/slomaga.h"

namespace engine {

void FillJudgePlays(JudgeContext& ctx, int dropCredit, int32_t p0, int32_t bt0, int32_t bc0,
                    int32_t ut, int32_t uc, int32_t dt, int32_t dc, int32_t l,
                    const int32_t* sequence, int32_t prefixLength) {
  int target = 0, compared = 0;
  PickSubtractValues(ctx, target, compared);
  const int32_t a = ctx.addValue, j = ctx.judgeCredit, sT = target, sC = compared;
  int32_t* table = dropCredit ? ctx.dropJudgePlay : ctx.keepJudgePlay;
  // Code of play y (from 1) of the sequence read endlessly.
  auto code = [&](int32_t y) {
    const int32_t index = y - 1;
    return index < prefixLength ? sequence[index]
                                : sequence[prefixLength + (index - prefixLength) % l];
  };
  for (int32_t c = 0; c < kCreditDisplays; ++c) {
    int32_t ht = bt0 + a * (c - j), hc = bc0 + a * (c - j);
    if ((ht >= ut && dt == 0) || (hc < uc && dc == 0)) {
      table[c] = 0;
      continue;
    }
    const int32_t k1 = ht < ut ? 0 : (ht - ut) / -dt + 1;
    const int32_t k2 = hc >= uc ? 0 : (uc - hc + dc - 1) / dc;
    const int32_t k = k1 > k2 ? k1 : k2;
    int32_t y = p0 + k * l;
    ht += k * dt;
    hc += k * dc;
    // Before play 1 both balances are equal, so the walk stops there at the latest.
    if (ht < 0) {
      while (hc >= 0 && y > 1) {
        y -= 1;
        const int32_t x = code(y);
        ht -= a * x - 3 * sT;
        hc -= a * x - 3 * sC;
        if (ht >= 0) break;
      }
    }
    table[c] = y;
  }
}

}  // namespace engine
