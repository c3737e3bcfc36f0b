// The Slomaga method: the play sequence of one variant, from the end of the BIG into
// the bet cycle, with the judge play as early as it can be.
#include <cstdint>
#include <memory>
#include <new>

#include "engine/judge.h"
#include "engine/slomaga.h"

namespace engine {
namespace {

// The cycle and the inputs every candidate of one variant is built from.
struct Cycle {
  int32_t a, sT, sC;
  int32_t runA, countA, runB, countB;
  int32_t l, la;      // plays per cycle; position at which kind B begins
  int32_t dt, dc;     // drift of BT and BC per cycle
  bool kindB;
  bool drop;          // drop variant (else keep)
  bool conversions;   // keep variant with MAX-BET not fixed
  int32_t base;       // J - 50 in the keep variant, else 0
  int32_t betPlays;   // B3: the keep variant's starting code-3 plays
  const int32_t* codes;  // the cycle's L codes, position 0 first

  int32_t RunAt(int32_t position) const { return position < la ? runA : runB; }
  // Change of B_s over cycle positions 0..i - 1.
  int32_t S(int32_t s, int32_t i) const {
    const int32_t groups = i < la ? i / runA : countA + (i - la) / runB;
    return (a - 3 * s) * i + a * groups;
  }
  int32_t UT(int32_t i) const {
    const int32_t offT = kindB ? S(sT, la) : 0;
    const int32_t limT = kindB ? la : 0;
    return S(sT, i) - offT - (i > limT ? dt : 0);
  }
  int32_t UC(int32_t i) const { return S(sC, i) + (2 * a - 3 * sC) - dc; }
};

// Everything one offset yields: the candidate, and what FillJudgePlays needs of it.
struct Built {
  EntryCandidate candidate;
  int32_t n;          // plays found by the judge-point search
  int32_t btN, bcN;   // balances after them
  int32_t ut, uc;     // thresholds of the offset
  int32_t betButtons; // code-3 plays in the prefix
};

int32_t CeilDiv(int32_t num, int32_t den) { return (num + den - 1) / den; }

// Steps A to C of one offset: the judge-point search and the plays to be placed.
struct Plan {
  int32_t ut, uc;          // thresholds of the offset
  int32_t n, btN, bcN;     // the searched plays and the balances after them
  int32_t ones, twos, threes;  // the pool after the completion
  int32_t rem, t, r;       // rest of the offset's group, plays in all, tail position
};

bool PlanCandidate(const Cycle& c, int32_t i, bool fastSearch, Plan& plan) {
  const int32_t a = c.a, sT = c.sT, sC = c.sC, l = c.l;

  // A. Thresholds and the starting pool.
  const int32_t ut = c.UT(i), uc = c.UC(i);
  int32_t ones = c.drop ? 1 : 0, twos = 0, threes = c.drop ? 0 : c.betPlays;

  // B. Judge-point search: the fewest plays after which BT < UT and BC >= UC. Each pass
  // adds at least one play, so the bound on the plays also bounds the passes.
  //
  // The passes raise the ones and the twos monotonically to the least (ones, twos) at
  // which both tests hold, whatever the starting point below it. When the two subtract
  // values lie close together the passes creep there a few plays at a time, so the
  // twos start at a lower bound of that point: with BT = cT - alpha ones + beta twos and
  // BC = cC - gamma ones + delta twos, BT < UT and BC >= UC give
  // twos (alpha delta - beta gamma) > alpha (UC - cC) + gamma (cT - UT).
  if (fastSearch) {
    const int64_t alpha = 3 * sT - a, beta = 2 * a - 3 * sT;
    const int64_t gamma = 3 * sC - a, delta = 2 * a - 3 * sC;
    const int64_t cT = int64_t{a} * (3 * threes + c.base) - 3 * int64_t{sT} * threes;
    const int64_t cC = int64_t{a} * (3 * threes + c.base) - 3 * int64_t{sC} * threes;
    const int64_t num = alpha * (uc - cC) + gamma * (cT - ut);
    const int64_t den = alpha * delta - beta * gamma;  // 3 (sT - sC) (alpha + beta) > 0
    const int64_t floorQuotient = num >= 0 ? num / den : -((-num + den - 1) / den);
    const int64_t least = floorQuotient + 1;
    if (least > twos) {
      if (least + ones + threes > kMaxSequencePlays) return false;
      twos = static_cast<int32_t>(least);
    }
  }
  int32_t n = 0, bt = 0, bc = 0;
  for (;;) {
    n = ones + twos + threes;
    const int32_t credits = ones + 2 * twos + 3 * threes + c.base;
    bt = a * credits - 3 * sT * n;
    bc = a * credits - 3 * sC * n;
    int64_t more = 0;
    if (bt >= ut) {
      more = (bt - ut) / (3 * sT - a) + 1;
      if (more + n > kMaxSequencePlays) return false;
      ones += static_cast<int32_t>(more);
    } else if (bc < uc) {
      more = CeilDiv(uc - bc, 2 * a - 3 * sC);
      if (more + n > kMaxSequencePlays) return false;
      twos += static_cast<int32_t>(more);
    } else {
      break;
    }
  }

  // C. Completion to the end of the group that holds position i.
  const int32_t q = i < c.la ? i % c.runA : (i - c.la) % c.runB;
  const int32_t rem = c.RunAt(i) - q;
  ones += rem - 1;
  twos += 1;
  if (c.drop) ones -= 1;  // the reserved first play
  plan = {ut, uc, n, bt, bc, ones, twos, threes, rem, n + rem, (i + rem) % l};
  return true;
}

// Builds the candidate of offset i in full. On success the working sequence (T codes
// and a closing 0) is left in seq. Returns false on allocation failure or a tripped
// limit.
bool BuildCandidate(const Cycle& c, int32_t i, bool fastSearch, IntArray& seq, Built& out) {
  const int32_t a = c.a, sT = c.sT, sC = c.sC, l = c.l;
  Plan plan;
  if (!PlanCandidate(c, i, fastSearch, plan)) return false;
  const int32_t ut = plan.ut, uc = plan.uc, n = plan.n, rem = plan.rem, t = plan.t;
  int32_t ones = plan.ones, twos = plan.twos, threes = plan.threes, r = plan.r;
  int32_t bt = plan.btN, bc = plan.bcN;
  seq = AllocInts(int64_t{t} + 1);
  if (!seq) return false;
  int32_t* s = seq.get();
  int32_t k = t;

  // Every placement below takes its plays from the pool, and K equals the pool (plus
  // the drop variant's reserved play), so K cannot fall below 0; the checks only guard
  // the memory against a broken invariant.
  auto placeGroup = [&](int32_t run) -> bool {
    if (k < run) return false;
    s[k - 1] = 2;
    for (int32_t j = k - run; j < k - 1; ++j) s[j] = 1;
    k -= run;
    return true;
  };
  auto convert = [&](int32_t times) {
    twos -= 2 * times;
    threes += times;
    ones += times;
  };

  // D. The tail: whole cycle groups, in cycle order, ending at the end of i's group.
  bool placed = false;
  int32_t prefixLength = 0, rotation = 0;
  for (;;) {
    const int32_t rr = c.RunAt((r - 1 + l) % l);
    if (ones < rr - 1) {
      if (!c.conversions) break;
      const int32_t e = rr - 1 - ones;
      if (twos <= 2 * e) break;
      convert(e);
    }
    if (twos == 0) break;
    if (!placeGroup(rr)) return false;
    ones -= rr - 1;
    twos -= 1;
    r = ((r - rr) % l + l) % l;
    placed = true;
  }
  if (placed) {
    prefixLength = k;
    rotation = r;
  } else {
    if (!placeGroup(rem)) return false;
    ones -= rem - 1;
    twos -= 1;
    prefixLength = t;
    rotation = r;
  }

  // E. Walk back from N while the judge condition holds.
  int32_t p = n + 1;
  out.btN = bt;
  out.bcN = bc;
  if (bt < 0) {
    for (;;) {
      if (bc < 0) break;
      p -= 1;
      if (p - 1 < k) break;
      const int32_t code = s[p - 1];
      bt -= a * code - 3 * sT;
      bc -= a * code - 3 * sC;
      if (bt >= 0) break;
    }
  }

  // F. Extend backward below K while the judge condition still holds.
  if (p - 1 < k) {
    for (;;) {
      int32_t bt1 = bt - (a - 3 * sT), bc1 = bc - (a - 3 * sC);
      if (bt1 < 0 && bc1 >= 0 && (ones > 0 || (c.conversions && twos >= 2))) {
        if (ones == 0) convert(1);
        s[--k] = 1;
        ones -= 1;
        p -= 1;
        bt = bt1;
        bc = bc1;
        continue;
      }
      const int32_t bt2 = bt1 - a, bc2 = bc1 - a;
      if (twos > 0 && bt2 < 0 && bc2 >= 0) {
        s[--k] = 2;
        twos -= 1;
        p -= 1;
        bt = bt2;
        bc = bc2;
        continue;
      }
      if (!c.drop) {
        const int32_t bt3 = bt2 - a, bc3 = bc2 - a;
        if (threes > 0 && twos == 0 && ones == 0 && bt3 < 0 && bc3 >= 0) {
          s[--k] = 3;
          threes -= 1;
          p -= 1;
          bt = bt3;
          bc = bc3;
          continue;
        }
      }
      break;
    }
  }

  // G. Spread the remaining codes 1 and 2 as groups that never grow toward the front.
  if (ones > 0 || twos > 0) {
    int32_t i1 = 0;
    while (k + i1 < t && s[k + i1] == 1) ++i1;
    if (c.conversions) {
      while (CeilDiv(ones + i1, twos + 1) < i1 && twos >= 2) convert(1);
    }
    if (CeilDiv(ones + i1, twos + 1) >= i1) {
      // The i1 codes 1 and the code 2 above them (with i1 = 0, the code 2 at K itself).
      if (k + i1 >= t || s[k + i1] != 2) return false;
      ones += i1;
      twos += 1;
      k += i1 + 1;
    }
    while (twos > 0) {
      const int32_t run = CeilDiv(ones, twos) + 1;
      if (!placeGroup(run)) return false;
      ones -= run - 1;
      twos -= 1;
    }
  }

  // H. The front: the reserved code 1, or the remaining BET-button plays.
  if (c.drop) {
    if (k < 1) return false;
    s[--k] = 1;
  } else {
    if (k < threes) return false;
    while (threes > 0) {
      s[--k] = 3;
      --threes;
    }
  }
  // I. Every planned play is placed.
  if (k != 0 || ones != 0 || twos != 0) return false;

  // J. The prefix ends at a group boundary of the cycle.
  if (prefixLength > 0 && s[prefixLength - 1] == 1) {
    const int32_t run = c.RunAt(rotation);
    prefixLength += run;
    rotation = (rotation + run) % l;
  }

  // K. The candidate.
  int32_t prefixTwos = 0, betButtons = 0;
  for (int32_t j = 0; j < prefixLength; ++j) {
    if (s[j] == 2) ++prefixTwos;
    if (s[j] == 3) ++betButtons;
  }
  out.candidate = {p, prefixTwos, prefixLength, rotation};
  out.n = n;
  out.ut = ut;
  out.uc = uc;
  out.betButtons = betButtons;
  return true;
}

// Builds the candidate of offset i from counts alone, with the same result as
// BuildCandidate. The codes that the steps read back follow from the layout they
// produce:
//   [0, kH)   the front (step H): code 1 in the drop variant, codes 3 in the keep one;
//   [kH, kG)  the groups of step G, longest first from the top;
//   [kG, kD)  what step F placed and step G did not take back;
//   [kD, T)   the tail of step D: cycle positions, ending at the end of i's group.
// Step G may take back the lowest tail group, but lays the same codes there again, so
// the tail is read from the cycle throughout.
bool CountCandidate(const Cycle& c, int32_t i, Built& out) {
  const int32_t a = c.a, sT = c.sT, sC = c.sC, l = c.l;
  Plan plan;
  if (!PlanCandidate(c, i, true, plan)) return false;
  const int32_t n = plan.n, rem = plan.rem, t = plan.t;
  int32_t ones = plan.ones, twos = plan.twos, threes = plan.threes, r = plan.r;
  const int32_t tailEnd = (i + rem - 1) % l;  // cycle position of slot T - 1
  auto tailPosition = [&](int32_t slot) {
    const int32_t back = (t - 1 - slot) % l;
    return tailEnd >= back ? tailEnd - back : tailEnd - back + l;
  };
  auto tailCode = [&](int32_t slot) { return c.codes[tailPosition(slot)]; };
  auto convert = [&](int32_t times) {
    twos -= 2 * times;
    threes += times;
    ones += times;
  };
  int32_t twosPlaced = 0, threesPlaced = 0;

  // D. The tail, counted. A whole cycle of groups from any position needs its codes 1
  // and 2 (or, once the ones are used up, its codes 2 and twice its codes 1 for the
  // conversions), so whole cycles are taken at once whenever the pool holds them; the
  // group-by-group loop then runs for at most about two cycles.
  const int32_t groups = c.countA + c.countB, onesPerCycle = l - groups;
  int32_t k = t, tailGroups = 0;
  for (int32_t untilSkip = 0;; --untilSkip) {
    if (untilSkip == 0) {
      untilSkip = groups;
      int32_t cycles = 0;
      if (ones >= onesPerCycle && twos >= groups) {
        cycles = twos / groups;
        if (onesPerCycle > 0 && ones / onesPerCycle < cycles) cycles = ones / onesPerCycle;
        ones -= cycles * onesPerCycle;
        twos -= cycles * groups;
      } else if (c.conversions && ones == 0) {
        cycles = twos / (groups + 2 * onesPerCycle);
        twos -= cycles * (groups + 2 * onesPerCycle);
        threes += cycles * onesPerCycle;
      }
      if (k < cycles * l) return false;
      k -= cycles * l;
      tailGroups += cycles * groups;
    }
    const int32_t rr = c.RunAt(r == 0 ? l - 1 : r - 1);
    if (ones < rr - 1) {
      if (!c.conversions) break;
      const int32_t e = rr - 1 - ones;
      if (twos <= 2 * e) break;
      convert(e);
    }
    if (twos == 0) break;
    if (k < rr) return false;
    k -= rr;
    ones -= rr - 1;
    twos -= 1;
    r = r >= rr ? r - rr : r - rr + l;  // rr <= r + l: a group lies within one cycle
    ++tailGroups;
  }
  int32_t prefixLength = 0, rotation = r;
  if (tailGroups > 0) {
    prefixLength = k;
  } else {
    k = n;
    ones -= rem - 1;
    twos -= 1;
    prefixLength = t;
  }
  twosPlaced = tailGroups > 0 ? tailGroups : 1;
  const int32_t kD = k;

  // E. Walk back over the tail; after one cycle of steps, whole cycles at once.
  int32_t p = n + 1, bt = plan.btN, bc = plan.bcN;
  if (bt < 0) {
    int32_t position = tailPosition(n - 1);  // of the next slot to take back, p - 2
    for (int32_t steps = 0;; position = position == 0 ? l - 1 : position - 1) {
      if (bc < 0) break;
      p -= 1;
      if (p - 1 < k) break;
      const int32_t code = c.codes[position];
      bt -= a * code - 3 * sT;
      bc -= a * code - 3 * sC;
      if (bt >= 0) break;
      if (++steps == l && bc >= 0 && p - 2 >= k) {
        // The next slot to take back is p - 2; whole cycles down to slot K at once.
        const int32_t cycles = WholeCyclesBack(c.codes, l, tailPosition(p - 2), a, sT, sC,
                                               c.dt, c.dc, bt, bc, (p - 1 - k) / l);
        p -= cycles * l;
        bt -= cycles * c.dt;
        bc -= cycles * c.dc;
        position = tailPosition(p - 1);  // stepped on to p - 2 by the loop
      }
    }
  }

  // F. Extend backward, in runs: a run of codes 1 (with conversions once the ones run
  // out) lasts while BT stays below 0, since BC only grows; once no code 1 can follow,
  // codes 2 (and then codes 3) repeat while BC stays at or above 0, since BT only falls.
  // Only the first placement, the run of codes 1 placed last and the code above that run
  // are kept; nothing else of this stretch is read again.
  int32_t placedF = 0, firstF = 0, lastOnes = 0, lastOther = 0;
  auto placeF = [&](int32_t code, int32_t count) -> bool {
    if (k < count) return false;
    k -= count;
    if (placedF == 0) firstF = code;
    placedF += count;
    if (code == 1) {
      lastOnes += count;
    } else {
      lastOther = code;
      lastOnes = 0;
    }
    return true;
  };
  if (p - 1 < k) {
    const int32_t up1T = 3 * sT - a, up1C = 3 * sC - a;  // change of BT, BC on taking back a 1
    const int32_t down2T = 2 * a - 3 * sT, down2C = 2 * a - 3 * sC;
    const int32_t down3T = 3 * a - 3 * sT, down3C = 3 * a - 3 * sC;
    for (;;) {
      if (bt + up1T < 0 && bc + up1C >= 0 && (ones > 0 || (c.conversions && twos >= 2))) {
        const int32_t fit = (-bt - 1) / up1T;  // codes 1 that keep BT below 0
        const int32_t avail = ones + (c.conversions ? twos / 2 : 0);
        const int32_t count = fit < avail ? fit : avail;
        const int32_t fromOnes = count < ones ? count : ones;
        convert(count - fromOnes);
        if (!placeF(1, count)) return false;
        ones -= count;
        p -= count;
        bt += count * up1T;
        bc += count * up1C;
        continue;
      }
      if (twos > 0 && bt - down2T < 0 && bc - down2C >= 0) {
        // Without codes 1 to come, codes 2 follow each other; else one at a time.
        const bool onlyTwos = ones == 0 && !c.conversions;
        int32_t count = 1;
        if (onlyTwos) {
          const int32_t fit = bc / down2C;
          count = fit < twos ? fit : twos;
        }
        if (!placeF(2, count)) return false;
        twos -= count;
        twosPlaced += count;
        p -= count;
        bt -= count * down2T;
        bc -= count * down2C;
        continue;
      }
      if (!c.drop && threes > 0 && twos == 0 && ones == 0 && bt - down3T < 0 &&
          bc - down3C >= 0) {
        const int32_t fit = bc / down3C;
        const int32_t count = fit < threes ? fit : threes;
        if (!placeF(3, count)) return false;
        threes -= count;
        threesPlaced += count;
        p -= count;
        bt -= count * down3T;
        bc -= count * down3C;
        continue;
      }
      break;
    }
  }
  const int32_t kF = k;
  // A slot from K upward, for the scan of step G.
  auto upperCode = [&](int32_t slot) {
    if (slot >= kD) return tailCode(slot);
    return slot < kF + lastOnes ? 1 : lastOther;  // the placed stretch, seen from below
  };

  // G. The spread, counted: W groups of q or q + 1 codes 1 under a code 2, the first
  // (highest) rest of them one longer.
  int32_t kG = k, q = 0, longer = 0;
  if (ones > 0 || twos > 0) {
    int32_t i1 = 0;
    i1 = k < kD ? lastOnes : 0;
    if (k + i1 == kD) {
      // Into the tail: the codes 1 up to the end of the cycle group there.
      const int32_t position = tailPosition(kD);
      const int32_t end = position < c.la
                              ? (position / c.runA + 1) * c.runA - 1
                              : c.la + ((position - c.la) / c.runB + 1) * c.runB - 1;
      i1 += end - position;
    }
    if (c.conversions) {
      while (CeilDiv(ones + i1, twos + 1) < i1 && twos >= 2) convert(1);
    }
    if (CeilDiv(ones + i1, twos + 1) >= i1) {
      if (k + i1 >= t || upperCode(k + i1) != 2) return false;
      ones += i1;
      twos += 1;
      --twosPlaced;
      k += i1 + 1;
    }
    kG = k;
    if (twos > 0) {
      q = ones / twos;
      longer = ones % twos;
      if (k < ones + twos) return false;
      k -= ones + twos;
      twosPlaced += twos;
      ones = 0;
      twos = 0;
    }
  }
  const int32_t kH = k;

  // H. The front.
  if (c.drop) {
    if (k < 1) return false;
    --k;
  } else {
    if (k < threes) return false;
    k -= threes;
    threesPlaced += threes;
    threes = 0;
  }
  if (k != 0 || ones != 0 || twos != 0) return false;

  auto codeAt = [&](int32_t slot) {
    if (slot >= kD) return tailCode(slot);
    if (slot >= kG) return slot == kD - 1 ? firstF : upperCode(slot);
    if (slot >= kH) {
      int32_t d = kG - 1 - slot;  // distance below the highest code 2 of step G
      const int32_t high = longer * (q + 2);
      d = d < high ? d % (q + 2) : (d - high) % (q + 1);
      return d == 0 ? 2 : 1;
    }
    return c.drop ? 1 : 3;
  };

  // J. The prefix ends at a group boundary of the cycle.
  int32_t twosAbove = tailGroups;  // the code-2 plays from prefixLength upward
  if (prefixLength > 0 && codeAt(prefixLength - 1) == 1) {
    const int32_t run = c.RunAt(rotation);
    prefixLength += run;
    rotation = (rotation + run) % l;
    --twosAbove;
  }

  // K. The candidate.
  out.candidate = {p, twosPlaced - twosAbove, prefixLength, rotation};
  out.n = n;
  out.btN = plan.btN;
  out.bcN = plan.bcN;
  out.ut = plan.ut;
  out.uc = plan.uc;
  out.betButtons = threesPlaced;
  return true;
}

bool Better(const EntryCandidate& x, const EntryCandidate& y) {
  if (x.judgePlay != y.judgePlay) return x.judgePlay < y.judgePlay;
  if (x.prefixTwos != y.prefixTwos) return x.prefixTwos < y.prefixTwos;
  return x.prefixLength < y.prefixLength;
}

bool Same(const EntryCandidate& x, const EntryCandidate& y) {
  return x.judgePlay == y.judgePlay && x.prefixTwos == y.prefixTwos &&
         x.prefixLength == y.prefixLength;
}

}  // namespace

bool BuildBetSequence(JudgeContext& ctx, int dropCredit, int handA, int countA, int handB,
                      int countB, CandidateMode mode) {
  int target = 0, compared = 0;
  PickSubtractValues(ctx, target, compared);
  Cycle c{};
  c.a = ctx.addValue;
  c.sT = target;
  c.sC = compared;
  c.runA = (handA + 1) / 2;
  c.runB = (handB + 1) / 2;
  c.countA = countA;
  c.countB = countB;
  c.kindB = handB > 0 && countB > 0;
  if (c.runA < 1 || countA < 1 || countB < 0 || (countB > 0 && c.runB < 1)) return false;
  if (int64_t{countA} * c.runA + int64_t{countB} * c.runB > kMaxCyclePlays) return false;
  c.la = countA * c.runA;
  c.l = c.la + countB * c.runB;
  auto drift = [&](int32_t s, int32_t run) { return c.a * (run + 1) - 3 * s * run; };
  c.dt = (handA > 0 ? countA * drift(c.sT, c.runA) : 0) +
         (handB > 0 ? countB * drift(c.sT, c.runB) : 0);
  c.dc = (handA > 0 ? countA * drift(c.sC, c.runA) : 0) +
         (handB > 0 ? countB * drift(c.sC, c.runB) : 0);
  c.drop = dropCredit != 0;
  const int32_t j = ctx.judgeCredit;
  const int32_t m = ctx.maxBetPlays;
  c.conversions = !c.drop && m < 0;
  c.base = c.drop ? 0 : j - 50;
  c.betPlays = 0;
  if (!c.drop) {
    c.betPlays = m >= 0 ? (m < kMaxBetPlaysLimit ? m : kMaxBetPlaysLimit)
                        : (50 - j) * c.a / (3 * (c.a - c.sC));
  }
  const int32_t l = c.l;

  // The cycle's codes, for the counted candidates and for limitCycle.
  IntArray cycle = AllocInts(int64_t{l} + 1);
  if (!cycle) return false;
  {
    int32_t at = 0;
    for (int32_t group = 0; group < countA + countB; ++group) {
      const int32_t run = group < countA ? c.runA : c.runB;
      for (int32_t j1 = 0; j1 < run - 1; ++j1) cycle[at++] = 1;
      cycle[at++] = 2;
    }
  }
  c.codes = cycle.get();

  // Every offset, then the preferred one.
  std::unique_ptr<EntryCandidate[]> table(new (std::nothrow) EntryCandidate[l]);
  if (!table) return false;
  IntArray seq;
  Built built{};
  for (int32_t i = 0; i < l; ++i) {
    if (mode == CandidateMode::kFull) {
      if (!BuildCandidate(c, i, false, seq, built)) return false;
      seq.reset();
    } else {
      if (!CountCandidate(c, i, built)) return false;
      if (mode == CandidateMode::kVerify) {
        Built full{};
        if (!BuildCandidate(c, i, false, seq, full)) return false;
        seq.reset();
        const EntryCandidate &x = built.candidate, &y = full.candidate;
        if (x.judgePlay != y.judgePlay || x.prefixTwos != y.prefixTwos ||
            x.prefixLength != y.prefixLength || x.rotation != y.rotation ||
            built.n != full.n || built.btN != full.btN || built.bcN != full.bcN ||
            built.ut != full.ut || built.uc != full.uc || built.betButtons != full.betButtons) {
          return false;
        }
      }
    }
    table[i] = built.candidate;
  }
  int32_t best = 0;
  for (int32_t i = 1; i < l; ++i) {
    if (Better(table[i], table[best])) best = i;
  }
  int32_t chosen = -1;
  for (int32_t i = 0; i < l && chosen < 0; ++i) {
    if (Same(table[i], table[best]) && table[i].rotation == 0) chosen = i;
  }
  for (int32_t i = 0; i < l && chosen < 0; ++i) {
    if (Same(table[i], table[best]) && table[i].rotation == c.la) chosen = i;
  }
  if (chosen < 0) chosen = best;  // the lowest offset among the equal ones
  table.reset();
  if (!BuildCandidate(c, chosen, mode != CandidateMode::kFull, seq, built)) return false;

  if (!ctx.limitCycle) {
    ctx.limitCycleLen = l;
    ctx.limitCyclePlays = l + countA + countB;
    ctx.limitCycle = std::move(cycle);
  }
  const int32_t prefixLength = built.candidate.prefixLength;
  IntArray stored = AllocInts(int64_t{prefixLength} + l + 1);
  if (!stored) return false;
  for (int32_t j1 = 0; j1 < prefixLength; ++j1) stored[j1] = seq[j1];
  for (int32_t j1 = 0; j1 < l; ++j1) {
    stored[prefixLength + j1] = ctx.limitCycle[(built.candidate.rotation + j1) % l];
  }
  seq.reset();
  const int32_t* codes = stored.get();
  if (c.drop) {
    ctx.dropSeq = std::move(stored);
    ctx.dropSeqPrefix = prefixLength;
    ctx.dropSeqCycle = l;
  } else {
    ctx.keepSeq = std::move(stored);
    ctx.keepSeqPrefix = prefixLength;
    ctx.keepSeqCycle = l;
    ctx.betButtonPlays = built.betButtons;
  }
  IntArray runStart;
  if (mode != CandidateMode::kFull) {
    runStart = AllocInts(prefixLength);
    if (!runStart) return false;
    for (int32_t j1 = 1; j1 < prefixLength; ++j1) {
      runStart[j1] = codes[j1] == codes[j1 - 1] ? runStart[j1 - 1] : j1;
    }
  }
  int32_t plain[kCreditDisplays];
  const int32_t* judgeTable = c.drop ? ctx.dropJudgePlay : ctx.keepJudgePlay;
  if (mode == CandidateMode::kVerify) {
    FillJudgePlays(ctx, dropCredit, built.n + 1, built.btN, built.bcN, built.ut, built.uc,
                   c.dt, c.dc, l, codes, prefixLength, nullptr);
    for (int32_t d = 0; d < kCreditDisplays; ++d) plain[d] = judgeTable[d];
  }
  FillJudgePlays(ctx, dropCredit, built.n + 1, built.btN, built.bcN, built.ut, built.uc,
                 c.dt, c.dc, l, codes, prefixLength, runStart.get());
  if (mode == CandidateMode::kVerify) {
    for (int32_t d = 0; d < kCreditDisplays; ++d) {
      if (plain[d] != judgeTable[d]) return false;
    }
  }
  return true;
}

}  // namespace engine
