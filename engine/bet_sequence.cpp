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

// Builds the candidate of offset i. On success the working sequence (T codes and a
// closing 0) is left in seq. Returns false on allocation failure or a tripped limit.
bool BuildCandidate(const Cycle& c, int32_t i, IntArray& seq, Built& out) {
  const int32_t a = c.a, sT = c.sT, sC = c.sC, l = c.l;

  // A. Thresholds and the starting pool.
  const int32_t ut = c.UT(i), uc = c.UC(i);
  int32_t ones = c.drop ? 1 : 0, twos = 0, threes = c.drop ? 0 : c.betPlays;

  // B. Judge-point search: the fewest plays after which BT < UT and BC >= UC.
  int32_t n = 0, bt = 0, bc = 0;
  for (int guard = 0;; ++guard) {
    if (guard > kMaxSequencePlays) return false;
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
  const int32_t t = n + rem;
  ones += rem - 1;
  twos += 1;
  seq = AllocInts(int64_t{t} + 1);
  if (!seq) return false;
  int32_t* s = seq.get();
  int32_t k = t;
  if (c.drop) ones -= 1;
  int32_t r = (i + rem) % l;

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
                      int countB) {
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
  c.la = countA * c.runA;
  c.l = c.la + countB * c.runB;
  if (c.l < 1 || c.l > kMaxCyclePlays || c.runA < 1) return false;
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

  // Every offset, then the preferred one.
  std::unique_ptr<EntryCandidate[]> table(new (std::nothrow) EntryCandidate[l]);
  if (!table) return false;
  IntArray seq;
  Built built{};
  for (int32_t i = 0; i < l; ++i) {
    if (!BuildCandidate(c, i, seq, built)) return false;
    table[i] = built.candidate;
    seq.reset();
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
  if (!BuildCandidate(c, chosen, seq, built)) return false;

  if (!ctx.limitCycle) {
    IntArray cycle = AllocInts(int64_t{l} + 1);
    if (!cycle) return false;
    int32_t at = 0;
    for (int32_t group = 0; group < countA + countB; ++group) {
      const int32_t run = group < countA ? c.runA : c.runB;
      for (int32_t j1 = 0; j1 < run - 1; ++j1) cycle[at++] = 1;
      cycle[at++] = 2;
    }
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
  FillJudgePlays(ctx, dropCredit, built.n + 1, built.btN, built.bcN, built.ut, built.uc,
                 c.dt, c.dc, l, codes, prefixLength);
  return true;
}

}  // namespace engine
