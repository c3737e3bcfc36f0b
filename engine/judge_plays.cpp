// The Slomaga method: the judge play of every credit display.
#include <climits>
#include <cstdint>

#include "engine/judge.h"
#include "engine/slomaga.h"

namespace engine {

int32_t WholeCyclesBack(const int32_t* codes, int32_t l, int32_t start, int32_t a, int32_t sT,
                        int32_t sC, int32_t dt, int32_t dc, int32_t bt, int32_t bc,
                        int32_t available) {
  if (available <= 0) return 0;
  // The highest BT after a play and the lowest BC before one, over one cycle, relative
  // to the start; each cycle then moves both by -dt and -dc.
  int32_t riseT = 0, fallC = 0, maxT = INT32_MIN, minC = 0;
  for (int32_t u = 0, pos = start; u < l; ++u, pos = pos == 0 ? l - 1 : pos - 1) {
    if (fallC < minC) minC = fallC;
    riseT -= a * codes[pos] - 3 * sT;
    fallC -= a * codes[pos] - 3 * sC;
    if (riseT > maxT) maxT = riseT;
  }
  if (bt + maxT >= 0 || bc + minC < 0) return 0;
  int32_t cycles = available;
  if (dt < 0) {
    const int32_t byT = (-(bt + maxT) - 1) / -dt + 1;
    if (byT < cycles) cycles = byT;
  }
  if (dc > 0) {
    const int32_t byC = (bc + minC) / dc + 1;
    if (byC < cycles) cycles = byC;
  }
  return cycles;
}

void FillJudgePlays(JudgeContext& ctx, int dropCredit, int32_t p0, int32_t bt0, int32_t bc0,
                    int32_t ut, int32_t uc, int32_t dt, int32_t dc, int32_t l,
                    const int32_t* sequence, int32_t prefixLength, const int32_t* runStart) {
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
    // After one cycle of steps the walk passes whole cycles of the cycle part at once.
    if (ht < 0) {
      for (int32_t steps = 0; hc >= 0 && y > 1;) {
        const int32_t next = y - 2;  // index of the play taken back next
        if (runStart != nullptr && next < prefixLength) {
          // A run of equal codes in the prefix at once: codes 1 raise both balances,
          // so only BT can end the walk; codes 2 and 3 lower both, so only BC can.
          const int32_t x = sequence[next], run = next - runStart[next] + 1;
          if (x == 1) {
            const int32_t riseT = 3 * sT - a, riseC = 3 * sC - a;
            const int32_t toEnd = (-ht + riseT - 1) / riseT;  // steps until BT >= 0
            const int32_t taken = toEnd < run ? toEnd : run;
            y -= taken;
            ht += taken * riseT;
            hc += taken * riseC;
            if (ht >= 0) break;
          } else {
            const int32_t fallT = a * x - 3 * sT, fallC = a * x - 3 * sC;
            const int32_t allowed = hc / fallC + 1;  // steps that start with BC >= 0
            const int32_t taken = allowed < run ? allowed : run;
            y -= taken;
            ht -= taken * fallT;
            hc -= taken * fallC;
          }
          continue;
        }
        y -= 1;
        const int32_t x = code(y);
        ht -= a * x - 3 * sT;
        hc -= a * x - 3 * sC;
        if (ht >= 0) break;
        if (++steps == l && hc >= 0 && runStart != nullptr) {
          // The next play to take back is y - 1, at index y - 2.
          const int32_t index = y - 2 - prefixLength;
          if (index >= 0) {
            const int32_t cycles = WholeCyclesBack(sequence + prefixLength, l, index % l, a, sT,
                                                   sC, dt, dc, ht, hc, (index + 1) / l);
            y -= cycles * l;
            ht -= cycles * dt;
            hc -= cycles * dc;
          }
        }
      }
    }
    table[c] = y;
  }
}

}  // namespace engine
