// Steps 1 and 2 of the construction: the judge point of an offset and the completion
// of the offset's group.
#include <cstdint>

#include "engine/construction.h"
#include "engine/slomaga.h"

namespace engine::construction {

namespace {

// The search's starting pool.
Pool StartingPool(const Cycle& c) { return {c.drop ? 1 : 0, 0, c.drop ? 0 : c.betPlays}; }

// Floor of num / den for den > 0.
int64_t FloorDiv(int64_t num, int64_t den) { return num >= 0 ? num / den : -((-num + den - 1) / den); }

// Passes of the search before it steps the twos instead (Stepping::kRun). Started at
// the lower bound, a search mostly ends within a few passes; stepping costs up to
// up1C up1T / den steps however close that end is, so it is taken only once the passes
// have shown that they creep.
constexpr int32_t kPassesBeforeStepping = 4;

}  // namespace

void SetUpSearch(Cycle& c) {
  const int32_t a = c.a, sT = c.sT, sC = c.sC;
  const Pool pool = StartingPool(c);
  c.up1T = 3 * sT - a;
  c.up1C = 3 * sC - a;
  c.down2T = 2 * a - 3 * sT;
  c.down2C = 2 * a - 3 * sC;
  c.down3T = 3 * a - 3 * sT;
  c.down3C = 3 * a - 3 * sC;
  // The pool's code-3 plays, which the search never changes, and J - 50.
  c.cT = int64_t{a} * (3 * int64_t{pool.threes} + c.base) - 3 * int64_t{sT} * pool.threes;
  c.cC = int64_t{a} * (3 * int64_t{pool.threes} + c.base) - 3 * int64_t{sC} * pool.threes;
  c.den = int64_t{c.up1T} * c.down2C - int64_t{c.down2T} * c.up1C;  // 3 A (sT - sC) > 0
}

// The fewest plays N after which BT < UT and BC >= UC, with play N + 1 on position i.
bool SearchJudgePoint(const Cycle& c, int32_t i, Stepping stepping, Plan& plan) {
  const int32_t a = c.a, sT = c.sT, sC = c.sC;
  const int32_t ut = c.UT(i), uc = c.UC(i);
  Pool pool = StartingPool(c);
  const int64_t up1T = c.up1T, down2T = c.down2T, up1C = c.up1C;
  const int64_t cT = c.cT, cC = c.cC, den = c.den;
  // The passes raise the ones and the twos monotonically to the least (ones, twos) at
  // which both tests hold, whatever the starting point below it. When the two subtract
  // values lie close together the passes creep there a few plays at a time, so the
  // twos start at a lower bound of that point: BT < UT and BC >= UC give
  // twos den > up1T (UC - cC) + up1C (cT - UT).
  if (stepping == Stepping::kRun) {
    const int64_t least = FloorDiv(up1T * (uc - cC) + up1C * (cT - ut), den) + 1;
    if (least > pool.twos) {
      if (least + pool.ones + pool.threes > kMaxSequencePlays) return false;
      pool.twos = static_cast<int32_t>(least);
      ++c.shortcuts->boundedSearches;
    }
  }
  // Where the passes creep on, the least twos are found by stepping instead. The fewest
  // ones for twos w are O(w) = floor((cT - UT + down2T w) / up1T) + 1, and w is enough
  // for them when up1C O(w) <= down2C w - (UC - cC); with
  // r(w) = (cT - UT + down2T w) mod up1T that is
  //   den w + up1C r(w) >= up1C (cT - UT) + up1T (UC - cC + up1C).
  // Stepping w up from the twos reached, r moves by down2T mod up1T, and the least such
  // w comes within up1C up1T / den steps. It lies at or below the passes' end (ones
  // above O(w) only raise the twos needed), so the passes go on from there to the same
  // point.
  auto stepTwos = [&]() -> bool {
    ++c.shortcuts->steppedSearches;
    const int64_t x = cT - ut, need = up1C * x + up1T * (uc - cC + up1C);
    int64_t w = pool.twos;
    int64_t r = (x + down2T * w) % up1T;
    if (r < 0) r += up1T;
    const int64_t rStep = down2T % up1T;
    while (den * w + up1C * r < need) {
      ++w;
      r += rStep;
      if (r >= up1T) r -= up1T;
    }
    if (w + pool.ones + pool.threes > kMaxSequencePlays) return false;
    pool.twos = static_cast<int32_t>(w);
    return true;
  };
  // Each pass adds at least one play, so the bound on the plays also bounds the passes.
  int32_t n = 0, bt = 0, bc = 0;
  for (int32_t passes = 0;; ++passes) {
    if (stepping == Stepping::kRun && passes == kPassesBeforeStepping && !stepTwos()) return false;
    n = pool.ones + pool.twos + pool.threes;
    const int32_t credits = pool.ones + 2 * pool.twos + 3 * pool.threes + c.base;
    bt = a * credits - 3 * sT * n;
    bc = a * credits - 3 * sC * n;
    if (bt >= ut) {
      const int32_t more = (bt - ut) / c.up1T + 1;  // the fewest codes 1 to BT < UT
      if (int64_t{more} + n > kMaxSequencePlays) return false;
      pool.ones += more;
    } else if (bc < uc) {
      const int32_t more = CeilDiv(uc - bc, c.down2C);  // the fewest codes 2 to BC >= UC
      if (int64_t{more} + n > kMaxSequencePlays) return false;
      pool.twos += more;
    } else {
      break;
    }
  }
  plan.point = {n, bt, bc, ut, uc};
  plan.found = pool;
  plan.pool = pool;
  return true;
}

// With the levels of i those of i - 1 moved by one play of code x, a pool satisfies
// both tests for i exactly when the pool one code x smaller satisfies them for i - 1.
// The search ends at the least pool that satisfies them (every pool that does lies at
// or above it in both counts), so the least pool for i is at most the one of i - 1 and
// a code x, and at least it, unless the least pool for i has no code x to spare: the
// starting ones (x = 1) or no twos (x = 2). So it is the one of i - 1 and a code x when
// no pool of that edge up to it satisfies the tests, which is one range of the other
// count. Within the limit of plays, every pass of the search stays below it too.
bool ShiftJudgePoint(const Cycle& c, int32_t i, const Built& previous, Plan& plan) {
  const int32_t x = c.codes[i - 1];
  const int32_t stepT = c.a * x - 3 * c.sT, stepC = c.a * x - 3 * c.sC;
  const JudgePoint& was = previous.point;
  const int32_t ut = c.UT(i), uc = c.UC(i);
  if (ut != was.ut + stepT || uc != was.uc + stepC) return false;
  if (was.plays + 1 > kMaxSequencePlays) return false;
  Pool pool = previous.found;
  const Pool start = StartingPool(c);
  // Along the edge both balances move one way, so the tests can only hold together
  // where each holds at the far end for it; the quotients are taken only then.
  if (x == 1) {
    // Pools of the starting ones and twos w in 0..twos: more twos raise both balances.
    const int64_t t0 = c.cT - int64_t{c.up1T} * start.ones, c0 = c.cC - int64_t{c.up1C} * start.ones;
    if (t0 < ut && c0 + int64_t{c.down2C} * pool.twos >= uc) {
      int64_t low = -FloorDiv(c0 - uc, c.down2C);  // the least w with BC >= UC
      if (low < 0) low = 0;
      int64_t high = pool.twos;
      if (c.down2T > 0) {
        const int64_t fromT = FloorDiv(ut - t0 - 1, c.down2T);  // the most w with BT < UT
        if (fromT < high) high = fromT;
      }
      if (low <= high) return false;
    }
    pool.ones += 1;
  } else {
    // Pools of no twos and ones o from the starting ones up to ones: more ones lower
    // both balances.
    if (c.cT - int64_t{c.up1T} * pool.ones < ut && c.cC - int64_t{c.up1C} * start.ones >= uc) {
      int64_t low = FloorDiv(c.cT - ut, c.up1T) + 1;  // the least o with BT < UT
      if (low < start.ones) low = start.ones;
      const int64_t fromC = FloorDiv(c.cC - uc, c.up1C);  // the most o with BC >= UC
      const int64_t high = fromC < pool.ones ? fromC : pool.ones;
      if (low <= high) return false;
    }
    pool.twos += 1;
  }
  plan.point = {was.plays + 1, was.bt + stepT, was.bc + stepC, ut, uc};
  plan.found = pool;
  plan.pool = pool;
  return true;
}

// Extends the plan to the end of the group that holds position i.
void CompleteGroup(const Cycle& c, int32_t i, Plan& plan) {
  plan.rem = c.groupEnd[i] - i + 1;
  plan.t = plan.point.plays + plan.rem;
  plan.pool.ones += plan.rem - 1;
  plan.pool.twos += 1;
  if (c.drop) plan.pool.ones -= 1;  // the reserved first play
  plan.tailStart = c.groupEnd[i] + 1 == c.l ? 0 : c.groupEnd[i] + 1;
}

bool PlanOffset(const Cycle& c, int32_t i, Stepping stepping, Plan& plan) {
  if (!SearchJudgePoint(c, i, stepping, plan)) return false;
  CompleteGroup(c, i, plan);
  return true;
}

}  // namespace engine::construction
