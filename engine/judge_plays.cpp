// The Slomaga method: the walk back, and the judge play of every credit display.
#include <climits>
#include <cstdint>

#include "engine/judge.h"
#include "engine/slomaga.h"

namespace engine {

int32_t Walk::TakeBack(int32_t x, int32_t run) {
  const int32_t upT = 3 * sT - a * x, upC = 3 * sC - a * x;
  // Codes 1 raise both balances, so only BT can end the walk; codes 2 and 3 lower both,
  // so only BC can.
  int32_t taken = run;
  if (x == 1) {
    const int32_t toEnd = (-bt + upT - 1) / upT;  // plays until BT reaches 0
    if (toEnd < taken) taken = toEnd;
  } else {
    const int32_t allowed = bc / -upC + 1;  // plays that start with BC at or above 0
    if (allowed < taken) taken = allowed;
  }
  bt += taken * upT;
  bc += taken * upC;
  return taken;
}

int32_t Walk::TakeBackGroups(int32_t run, int32_t count) {
  // Group j is passed when BC is at or above needC before it (before its first code 1,
  // the lowest point, or before its code 2 when it has no codes 1) and BT stays below 0
  // after it (highest after its last play); both move by a constant step per group.
  const int32_t needC = run > 1 ? 2 * a - 3 * sC : 0;
  const int32_t peakT = 3 * sT - 2 * a + (run - 1) * (3 * sT - a);
  const int32_t stepT = 3 * sT * run - a * (run + 1), stepC = 3 * sC * run - a * (run + 1);
  if (bt + peakT >= 0 || bc < needC) return 0;
  int32_t groups = count;
  if (stepT > 0) {
    const int32_t byT = (-(bt + peakT) - 1) / stepT + 1;
    if (byT < groups) groups = byT;
  }
  if (stepC < 0) {
    const int32_t byC = (bc - needC) / -stepC + 1;
    if (byC < groups) groups = byC;
  }
  bt += groups * stepT;
  bc += groups * stepC;
  return groups;
}

int32_t Walk::TakeBackCycles(const CycleRuns& cycle, int32_t start, int32_t available) {
  if (available <= 0) return 0;
  // The highest BT after a play and the lowest BC before one, over one cycle, relative
  // to the start; each cycle then moves both by -dt and -dc. Within a run both move by
  // a constant step, so the extremes lie at its ends.
  const int32_t l = cycle.length;
  int32_t riseT = 0, fallC = 0, maxT = INT32_MIN, minC = 0;
  for (int32_t left = l, pos = start; left > 0;) {
    const int32_t x = cycle.codes[pos];
    const int32_t run = cycle.runDown[pos] < left ? cycle.runDown[pos] : left;
    const int32_t upT = 3 * sT - a * x, upC = 3 * sC - a * x;
    const int32_t highT = upT > 0 ? riseT + run * upT : riseT + upT;
    const int32_t lowC = upC < 0 ? fallC + (run - 1) * upC : fallC;
    if (highT > maxT) maxT = highT;
    if (lowC < minC) minC = lowC;
    riseT += run * upT;
    fallC += run * upC;
    left -= run;
    pos -= run;
    if (pos < 0) pos += l;
  }
  if (bt + maxT >= 0 || bc + minC < 0) return 0;
  int32_t cycles = available;
  if (cycle.dt < 0) {
    const int32_t byT = (-(bt + maxT) - 1) / -cycle.dt + 1;
    if (byT < cycles) cycles = byT;
  }
  if (cycle.dc > 0) {
    const int32_t byC = (bc + minC) / cycle.dc + 1;
    if (byC < cycles) cycles = byC;
  }
  bt -= cycles * cycle.dt;
  bc -= cycles * cycle.dc;
  return cycles;
}

void FillJudgePlays(JudgeContext& ctx, Variant variant, const JudgePoint& point,
                    const CycleRuns& cycle, const PlaySequence& played) {
  int target = 0, compared = 0;
  PickSubtractValues(ctx, target, compared);
  const int32_t a = ctx.addValue, j = ctx.judgeCredit, sT = target, sC = compared;
  const int32_t l = cycle.length, dt = cycle.dt, dc = cycle.dc, ut = point.ut, uc = point.uc;
  const int32_t* sequence = played.codes;
  const int32_t prefixLength = played.prefixLength;
  const int32_t* runDown = played.runDown;
  // The stored cycle, rotated as the sequence holds it.
  const CycleRuns stored{sequence + prefixLength, runDown ? runDown + prefixLength : nullptr,
                         l, dt, dc};
  int32_t* table = variant == Variant::kDrop ? ctx.dropJudgePlay : ctx.keepJudgePlay;
  for (int32_t c = 0; c < kCreditDisplays; ++c) {
    int32_t ht = point.bt + a * (c - j), hc = point.bc + a * (c - j);
    if ((ht >= ut && dt == 0) || (hc < uc && dc == 0)) {
      table[c] = 0;
      continue;
    }
    const int32_t k1 = ht < ut ? 0 : (ht - ut) / -dt + 1;
    const int32_t k2 = hc >= uc ? 0 : (uc - hc + dc - 1) / dc;
    const int32_t k = k1 > k2 ? k1 : k2;
    int32_t y = point.plays + 1 + k * l;  // the balances are those after y - 1 plays
    Walk walk{a, sT, sC, ht + k * dt, hc + k * dc};
    // Before play 1 both balances are equal, so the walk stops there at the latest.
    // After a cycle's worth of plays it passes whole cycles of the cycle part at once.
    bool skipped = runDown == nullptr;
    for (int32_t walked = 0; walk.Going() && y > 1;) {
      const int32_t index = y - 2;  // of the play taken back next
      const bool inCycle = index >= prefixLength;
      const int32_t at = inCycle ? prefixLength + (index - prefixLength) % l : index;
      const int32_t run = runDown != nullptr ? runDown[at] : 1;
      const int32_t taken = walk.TakeBack(sequence[at], run);
      y -= taken;
      walked += taken;
      if (!skipped && walked >= l && walk.Going() && y - 2 >= prefixLength) {
        skipped = true;
        const int32_t next = y - 2 - prefixLength;
        y -= l * walk.TakeBackCycles(stored, next % l, (next + 1) / l);
      }
    }
    table[c] = y;
  }
}

}  // namespace engine
