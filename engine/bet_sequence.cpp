// The Slomaga method: the play sequence of one variant, from the end of the BIG into
// the bet cycle, with the judge play as early as it can be. docs/method.md describes the
// construction by the names of the steps below.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/allocate.h"
#include "engine/judge.h"
#include "engine/slomaga.h"

namespace engine {
namespace {

int32_t CeilDiv(int32_t num, int32_t den) { return (num + den - 1) / den; }
int32_t Min(int32_t x, int32_t y) { return x < y ? x : y; }

// ---------------------------------------------------------------------------
// The cycle and the variant every candidate of one call is built from

struct Cycle {
  int32_t a, sT, sC;
  int32_t runA, countA, runB, countB;
  int32_t l, la;         // plays per cycle; position at which kind B begins
  int32_t groups;        // groups per cycle
  int32_t dt, dc;        // drift of BT and BC per cycle
  bool kindB;
  bool drop;             // drop variant (else keep)
  bool conversions;      // keep variant with MAX-BET not fixed
  int32_t base;          // J - 50 in the keep variant, else 0
  int32_t betPlays;      // the keep variant's starting code-3 plays
  const int32_t* codes;  // the cycle's L codes, position 0 first
  Stretch runs;          // the runs of the cycle's codes

  const int32_t* groupsBefore;  // per position 0..L: groups that end before it
  const int32_t* groupEnd;      // per position: the position that ends its group

  int32_t RunAt(int32_t position) const { return position < la ? runA : runB; }
  int32_t GroupsBefore(int32_t i) const { return groupsBefore[i]; }
  // Change of B_s over cycle positions 0..i - 1.
  int32_t S(int32_t s, int32_t i) const { return (a - 3 * s) * i + a * GroupsBefore(i); }
  int32_t UT(int32_t i) const {
    const int32_t offT = kindB ? S(sT, la) : 0;
    const int32_t limT = kindB ? la : 0;
    return S(sT, i) - offT - (i > limT ? dt : 0);
  }
  int32_t UC(int32_t i) const { return S(sC, i) + (2 * a - 3 * sC) - dc; }
};

// How far one step goes: a play or a group at a time (the plain construction), or
// whole runs of one group kind or of one code at once.
enum class Stepping { kPlay, kRun };

// The plays still to be placed.
struct Pool {
  int32_t ones, twos, threes;

  // Two code-2 plays become one code-3 and one code-1 play, times times.
  void Convert(int32_t times) {
    twos -= 2 * times;
    threes += times;
    ones += times;
  }
};

// BT and BC.
struct Balances {
  int32_t t, c;
};

// ---------------------------------------------------------------------------
// The judge point and the completion of the offset's group

struct Plan {
  JudgePoint point;   // N, BT(N), BC(N), UT, UC
  Pool pool;          // after the completion
  int32_t rem;        // plays from the offset to the end of its group
  int32_t t;          // plays of the candidate
  int32_t tailStart;  // the cycle position after the end of the offset's group
};

// The fewest plays N after which BT < UT and BC >= UC, with play N + 1 on position i.
bool SearchJudgePoint(const Cycle& c, int32_t i, Stepping stepping, Plan& plan) {
  const int32_t a = c.a, sT = c.sT, sC = c.sC;
  const int32_t ut = c.UT(i), uc = c.UC(i);
  Pool pool{c.drop ? 1 : 0, 0, c.drop ? 0 : c.betPlays};
  // The passes raise the ones and the twos monotonically to the least (ones, twos) at
  // which both tests hold, whatever the starting point below it. When the two subtract
  // values lie close together the passes creep there a few plays at a time, so the
  // twos start at a lower bound of that point: with BT = cT - alpha ones + beta twos and
  // BC = cC - gamma ones + delta twos, BT < UT and BC >= UC give
  // twos (alpha delta - beta gamma) > alpha (UC - cC) + gamma (cT - UT).
  if (stepping == Stepping::kRun) {
    const int64_t alpha = 3 * sT - a, beta = 2 * a - 3 * sT;
    const int64_t gamma = 3 * sC - a, delta = 2 * a - 3 * sC;
    const int64_t threes = pool.threes;
    const int64_t cT = int64_t{a} * (3 * threes + c.base) - 3 * int64_t{sT} * threes;
    const int64_t cC = int64_t{a} * (3 * threes + c.base) - 3 * int64_t{sC} * threes;
    const int64_t num = alpha * (uc - cC) + gamma * (cT - ut);
    const int64_t den = alpha * delta - beta * gamma;  // 3 (sT - sC) (alpha + beta) > 0
    const int64_t floorQuotient = num >= 0 ? num / den : -((-num + den - 1) / den);
    const int64_t least = floorQuotient + 1;
    if (least > pool.twos) {
      if (least + pool.ones + pool.threes > kMaxSequencePlays) return false;
      pool.twos = static_cast<int32_t>(least);
    }
  }
  // Where the passes creep on, the least twos are found by stepping instead. The fewest
  // ones for twos w are O(w) = floor((cT - UT + beta w) / alpha) + 1, and w is enough
  // for them when gamma O(w) <= delta w - (UC - cC); with
  // r(w) = (cT - UT + beta w) mod alpha that is
  //   (alpha delta - beta gamma) w + gamma r(w) >= gamma (cT - UT) + alpha (UC - cC + gamma).
  // Stepping w up from the twos reached, r moves by beta mod alpha, and the least such
  // w comes within gamma alpha / (alpha delta - beta gamma) steps. It lies at or below
  // the passes' end (ones above O(w) only raise the twos needed), so the passes go on
  // from there to the same point.
  auto stepTwos = [&]() -> bool {
    const int64_t alpha = 3 * sT - a, beta = 2 * a - 3 * sT;
    const int64_t gamma = 3 * sC - a, delta = 2 * a - 3 * sC;
    const int64_t threes = pool.threes;
    const int64_t cT = int64_t{a} * (3 * threes + c.base) - 3 * int64_t{sT} * threes;
    const int64_t cC = int64_t{a} * (3 * threes + c.base) - 3 * int64_t{sC} * threes;
    const int64_t den = alpha * delta - beta * gamma;
    const int64_t x = cT - ut, need = gamma * x + alpha * (uc - cC + gamma);
    int64_t w = pool.twos;
    int64_t r = (x + beta * w) % alpha;
    if (r < 0) r += alpha;
    const int64_t betaStep = beta % alpha;
    while (den * w + gamma * r < need) {
      ++w;
      r += betaStep;
      if (r >= alpha) r -= alpha;
    }
    if (w + pool.ones + pool.threes > kMaxSequencePlays) return false;
    pool.twos = static_cast<int32_t>(w);
    return true;
  };
  // Each pass adds at least one play, so the bound on the plays also bounds the passes.
  int32_t n = 0, bt = 0, bc = 0;
  for (int32_t passes = 0;; ++passes) {
    if (stepping == Stepping::kRun && passes == 4 && !stepTwos()) return false;
    n = pool.ones + pool.twos + pool.threes;
    const int32_t credits = pool.ones + 2 * pool.twos + 3 * pool.threes + c.base;
    bt = a * credits - 3 * sT * n;
    bc = a * credits - 3 * sC * n;
    if (bt >= ut) {
      const int32_t more = (bt - ut) / (3 * sT - a) + 1;  // the fewest codes 1 to BT < UT
      if (int64_t{more} + n > kMaxSequencePlays) return false;
      pool.ones += more;
    } else if (bc < uc) {
      const int32_t more = CeilDiv(uc - bc, 2 * a - 3 * sC);  // the fewest codes 2 to BC >= UC
      if (int64_t{more} + n > kMaxSequencePlays) return false;
      pool.twos += more;
    } else {
      break;
    }
  }
  plan.point = {n, bt, bc, ut, uc};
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

// ---------------------------------------------------------------------------
// Working sequences: slot x holds the code of play x + 1; they are filled from the back,
// and k is the lowest filled slot. Every placement takes its plays from the pool and k
// equals the pool (plus the drop variant's reserved play), so k cannot fall below 0;
// the checks only guard the memory against a broken invariant.

// Every code in an array: the plain construction, and the chosen candidate.
class ArraySlots {
 public:
  ArraySlots(const Cycle& c, int32_t* codes, int32_t t) : c_(c), codes_(codes), t_(t), k(t) {}

  // The plays of cycle positions start, start + 1, ... (cyclically), count of them,
  // forming groups whole groups.
  bool PlaceTail(int32_t start, int32_t count, int32_t /*groups*/) {
    if (k < count) return false;
    int32_t at = k - count;
    k = at;
    for (int32_t position = start; count > 0;) {
      const int32_t chunk = Min(count, c_.l - position);
      for (int32_t j = 0; j < chunk; ++j) codes_[at + j] = c_.codes[position + j];
      at += chunk;
      count -= chunk;
      position = 0;
    }
    return true;
  }
  bool PlaceRun(int32_t code, int32_t count) {
    if (k < count) return false;
    k -= count;
    std::fill_n(codes_ + k, count, code);
    return true;
  }
  // count groups of run plays, each a code 2 over run - 1 codes 1.
  bool PlaceGroups(int32_t run, int32_t count) {
    if (k < int64_t{run} * count) return false;
    if (run == 1) return PlaceRun(2, count);
    for (int32_t g = 0; g < count; ++g) {
      codes_[--k] = 2;
      k -= run - 1;
      std::fill_n(codes_ + k, run - 1, 1);
    }
    return true;
  }
  bool PlaceFront(int32_t code, int32_t count) { return PlaceRun(code, count); }
  // Takes back the ones codes 1 at k and the code 2 above them.
  bool TakeBackGroup(int32_t ones) {
    if (k + ones >= t_ || codes_[k + ones] != 2) return false;
    k += ones + 1;
    return true;
  }

  int32_t CodeAt(int32_t slot) const { return codes_[slot]; }
  // Codes 1 from slot upward.
  int32_t OnesUp(int32_t slot) const {
    int32_t ones = 0;
    while (slot + ones < t_ && codes_[slot + ones] == 1) ++ones;
    return ones;
  }
  // Codes 2 and 3 in slots 0..end - 1.
  void CountBelow(int32_t end, int32_t& twos, int32_t& threes) const {
    twos = threes = 0;
    for (int32_t j = 0; j < end; ++j) {
      twos += codes_[j] == 2;
      threes += codes_[j] == 3;
    }
  }

 private:
  const Cycle& c_;
  int32_t* codes_;
  int32_t t_;

 public:
  int32_t k;
};

// Only what the steps read back, for the candidates that are compared and dropped:
//   [kD, T)   the tail: cycle positions, slot T - 1 at the end of the offset's group;
//   [kF, kD)  the extension: its first code, its last run of codes 1, the code above;
//   [kH, kG)  the spread: up to two stretches of equal groups, from the top;
//   [0, kH)   the front: one code.
// The spread may take back the lowest codes above it, but lays the same codes there
// again, so those slots are read as placed before.
class CountedSlots {
 public:
  CountedSlots(const Cycle& c, int32_t t, int32_t tailEnd)
      : c_(c), t_(t), tailEnd_(tailEnd), k(t) {
    kD_ = kF_ = kG_ = kH_ = t;
  }

  bool PlaceTail(int32_t /*start*/, int32_t count, int32_t groups) {
    if (k < count) return false;
    k -= count;
    twos_ += groups;
    kD_ = kF_ = kG_ = kH_ = k;
    return true;
  }
  bool PlaceRun(int32_t code, int32_t count) {
    if (k < count) return false;
    k -= count;
    if (extended_ == 0) firstF_ = code;
    extended_ += count;
    if (code == 1) {
      lastOnes_ += count;
    } else {
      lastOther_ = code;
      lastOnes_ = 0;
    }
    Count(code, count);
    kF_ = kG_ = kH_ = k;
    return true;
  }
  bool PlaceGroups(int32_t run, int32_t count) {
    if (count == 0) return true;
    if (spreads_ == 2 || k < int64_t{run} * count) return false;
    if (spreads_ == 0) kG_ = k;
    spread_[spreads_++] = {run, count};
    k -= run * count;
    twos_ += count;
    kH_ = k;
    return true;
  }
  bool PlaceFront(int32_t code, int32_t count) {
    if (k < count) return false;
    k -= count;
    front_ = code;
    Count(code, count);
    return true;
  }
  bool TakeBackGroup(int32_t ones) {
    if (k + ones >= t_ || CodeAt(k + ones) != 2) return false;
    k += ones + 1;
    twos_ -= 1;
    kG_ = kH_ = k;
    return true;
  }

  int32_t CodeAt(int32_t slot) const {
    if (slot >= kD_) return c_.codes[Position(slot)];
    if (slot >= kG_) {
      if (slot == kD_ - 1) return firstF_;
      return slot < kF_ + lastOnes_ ? 1 : lastOther_;  // asked only just above the last run
    }
    if (slot >= kH_) {
      int32_t d = kG_ - 1 - slot;  // distance below the top of the spread
      for (int32_t s = 0; s < spreads_; ++s) {
        const int32_t run = spread_[s].run, plays = run * spread_[s].count;
        if (d < plays) return d % run == 0 ? 2 : 1;
        d -= plays;
      }
    }
    return front_;
  }
  // Asked only at k, the top of the extension or of the tail.
  int32_t OnesUp(int32_t slot) const {
    int32_t ones = slot < kD_ ? lastOnes_ : 0;
    if (slot + ones == kD_ && kD_ < t_) {
      // Into the tail: the codes 1 up to the end of the cycle group there.
      const int32_t position = Position(kD_);
      ones += c_.groupEnd[position] - position;
    }
    return ones;
  }
  // Asked for the prefix, which holds every code below the tail.
  void CountBelow(int32_t end, int32_t& twos, int32_t& threes) const {
    twos = twos_ - TailTwosFrom(end);
    threes = threes_;
  }

 private:
  struct Spread {  // count equal groups of run plays
    int32_t run, count;
  };

  // The cycle position of a tail slot.
  int32_t Position(int32_t slot) const {
    const int32_t back = (t_ - 1 - slot) % c_.l;
    return tailEnd_ >= back ? tailEnd_ - back : tailEnd_ - back + c_.l;
  }
  // Codes 2 in the tail slots end..T - 1 (end at a group boundary, at or above kD).
  int32_t TailTwosFrom(int32_t end) const {
    const int32_t plays = t_ - end;
    if (plays <= 0) return 0;
    const int32_t start = Position(end), rest = plays % c_.l;
    const int32_t stop = start + rest;
    const int32_t partial = stop <= c_.l
                                ? c_.GroupsBefore(stop) - c_.GroupsBefore(start)
                                : c_.groups - c_.GroupsBefore(start) + c_.GroupsBefore(stop - c_.l);
    return plays / c_.l * c_.groups + partial;
  }
  void Count(int32_t code, int32_t count) {
    if (code == 2) twos_ += count;
    if (code == 3) threes_ += count;
  }

  const Cycle& c_;
  int32_t t_, tailEnd_;
  int32_t kD_, kF_, kG_, kH_;
  int32_t firstF_ = 0, lastOnes_ = 0, lastOther_ = 0, extended_ = 0;
  Spread spread_[2] = {};
  int32_t spreads_ = 0;
  int32_t front_ = 0;
  int32_t twos_ = 0, threes_ = 0;

 public:
  int32_t k;
};

// ---------------------------------------------------------------------------
// The candidate of one offset: the steps after the judge point

template <class Slots>
struct Candidate {
  const Cycle& c;
  int32_t offset;  // i: the cycle position of play N + 1
  Stepping stepping;
  Plan plan;
  Pool pool;
  Slots slots;
  Balances b{};             // balances after p - 1 plays, during the walks
  int32_t p = 0;            // the judge play
  int32_t prefixLength = 0;
  int32_t rotation = 0;
};

// Takes up to available tail groups of run rr from the pool, going on with conversions
// once the codes 1 run out; returns how many.
int32_t TakeTailGroups(const Cycle& c, Stepping stepping, Pool& pool, int32_t rr,
                       int32_t available) {
  int32_t placed = 0;
  while (placed < available) {
    if (pool.ones < rr - 1) {
      if (!c.conversions) break;
      const int32_t e = rr - 1 - pool.ones;
      if (pool.twos <= 2 * e) break;
      if (stepping == Stepping::kRun && pool.ones == 0) {
        // With no codes 1 left, each group converts all of its codes 1: 2 rr - 1 codes 2.
        const int32_t n = Min(available - placed, pool.twos / (2 * rr - 1));
        pool.twos -= n * (2 * rr - 1);
        pool.threes += n * (rr - 1);
        placed += n;
        continue;
      }
      pool.Convert(e);
    }
    if (pool.twos == 0) break;
    int32_t n = Min(available - placed, pool.twos);
    if (rr > 1) n = Min(n, pool.ones / (rr - 1));
    pool.ones -= n * (rr - 1);
    pool.twos -= n;
    placed += n;
  }
  return placed;
}

// The tail: whole cycle groups in cycle order, ending at the end of the offset's
// group, as many as the pool holds; without one, the rest of the offset's group.
template <class Slots>
bool PlaceTail(Candidate<Slots>& s) {
  const Cycle& c = s.c;
  Pool& pool = s.pool;
  const int32_t onesPerCycle = c.l - c.groups;
  int32_t r = s.plan.tailStart, tailGroups = 0;
  for (;;) {
    if (s.stepping == Stepping::kRun) {
      // A whole cycle of groups from any position needs its codes 1 and 2 (or, once the
      // ones are used up, its codes 2 and twice its codes 1 for the conversions).
      int32_t cycles = 0;
      if (pool.ones >= onesPerCycle && pool.twos >= c.groups) {
        cycles = pool.twos / c.groups;
        if (onesPerCycle > 0) cycles = Min(cycles, pool.ones / onesPerCycle);
        pool.ones -= cycles * onesPerCycle;
        pool.twos -= cycles * c.groups;
      } else if (c.conversions && pool.ones == 0) {
        const int32_t cost = c.groups + 2 * onesPerCycle;
        cycles = pool.twos / cost;
        pool.twos -= cycles * cost;
        pool.threes += cycles * onesPerCycle;
      }
      if (cycles > 0) {
        if (int64_t{cycles} * c.l > s.slots.k) return false;
        if (!s.slots.PlaceTail(r, cycles * c.l, cycles * c.groups)) return false;
        tailGroups += cycles * c.groups;
      }
    }
    // The groups of one kind that end at or before the position before r.
    const int32_t last = r == 0 ? c.l - 1 : r - 1;
    const bool kindA = last < c.la;
    const int32_t rr = kindA ? c.runA : c.runB;
    int32_t available = 1;
    if (s.stepping == Stepping::kRun) {
      available = c.groupsBefore[last + 1] - (kindA ? 0 : c.countA);
    }
    const int32_t taken = TakeTailGroups(c, s.stepping, pool, rr, available);
    if (taken == 0) break;
    const int32_t start = last + 1 - taken * rr;
    if (!s.slots.PlaceTail(start, taken * rr, taken)) return false;
    r = start;
    tailGroups += taken;
  }
  s.rotation = r;
  if (tailGroups > 0) {
    s.prefixLength = s.slots.k;
    return true;
  }
  const int32_t rem = s.plan.rem;
  if (!s.slots.PlaceTail(s.offset, rem, 1)) return false;
  pool.ones -= rem - 1;
  pool.twos -= 1;
  s.prefixLength = s.plan.t;
  return true;
}

// Walk back from N while the judge condition holds: P ends one above the highest
// point from k to N at which it fails, or at k. All of it lies in the tail, so the
// stepping by runs reads the cycle: whole groups of one kind at once, runs of one code,
// and after a cycle's worth of plays whole cycles.
template <class Slots>
void WalkBack(Candidate<Slots>& s) {
  const Cycle& c = s.c;
  const JudgePoint& point = s.plan.point;
  Walk walk{c.a, c.sT, c.sC, point.bt, point.bc};
  s.p = point.plays + 1;
  const bool runs = s.stepping == Stepping::kRun;
  // Slot N holds the offset's position i, so slot N - 1 the one before.
  int32_t position = (s.offset == 0 ? c.l : s.offset) - 1;
  bool skipped = !runs;
  for (int32_t walked = 0; walk.Going();) {
    if (!skipped && walked >= c.l) {
      // Most walks end within a cycle; a longer one passes whole cycles at once.
      skipped = true;
      const CycleRuns cycle{c.runs, c.l, c.dt, c.dc};
      s.p -= c.l * walk.TakeBackCycles(cycle, position, (s.p - 1 - s.slots.k) / c.l);
      continue;
    }
    const int32_t slot = s.p - 2;  // the play taken back next
    if (slot < s.slots.k) {
      s.p -= 1;
      break;
    }
    const int32_t limit = slot - s.slots.k + 1;
    const int32_t taken = runs ? walk.TakeBackFrom(c.runs, position, limit)
                               : walk.TakeBack(s.slots.CodeAt(slot), 1);
    s.p -= taken;
    walked += taken;
    position -= taken;
    if (position < 0) position += c.l;
  }
  s.b = {walk.bt, walk.bc};
}

// Extend backward below k while the judge condition still holds: codes 1 first,
// then codes 2, then (keep variant, nothing else left) codes 3.
template <class Slots>
bool ExtendBackward(Candidate<Slots>& s) {
  if (s.p - 1 >= s.slots.k) return true;
  const Cycle& c = s.c;
  Pool& pool = s.pool;
  Balances& b = s.b;
  const bool runs = s.stepping == Stepping::kRun;
  const int32_t up1T = 3 * c.sT - c.a, up1C = 3 * c.sC - c.a;  // taking back a code 1
  const int32_t down2T = 2 * c.a - 3 * c.sT, down2C = 2 * c.a - 3 * c.sC;
  const int32_t down3T = 3 * c.a - 3 * c.sT, down3C = 3 * c.a - 3 * c.sC;
  // Places count codes x below k; the balances after k plays lose them.
  auto place = [&](int32_t x, int32_t count) {
    if (!s.slots.PlaceRun(x, count)) return false;
    s.p -= count;
    b.t -= count * (c.a * x - 3 * c.sT);
    b.c -= count * (c.a * x - 3 * c.sC);
    return true;
  };
  for (;;) {
    int32_t code = 0, count = 1;
    if (b.t + up1T < 0 && b.c + up1C >= 0 && (pool.ones > 0 || (c.conversions && pool.twos >= 2))) {
      // A run of codes 1 lasts while BT stays below 0, since BC only grows.
      if (runs) count = Min((-b.t - 1) / up1T, pool.ones + (c.conversions ? pool.twos / 2 : 0));
      pool.Convert(count - Min(count, pool.ones));
      pool.ones -= count;
      code = 1;
    } else if (pool.twos > 0 && b.t - down2T < 0 && b.c - down2C >= 0) {
      // Without codes 1 to come, codes 2 follow each other while BC stays at or above 0.
      if (runs && pool.ones == 0 && !c.conversions) count = Min(b.c / down2C, pool.twos);
      pool.twos -= count;
      code = 2;
    } else if (!c.drop && pool.threes > 0 && pool.twos == 0 && pool.ones == 0 &&
               b.t - down3T < 0 && b.c - down3C >= 0) {
      if (runs) count = Min(b.c / down3C, pool.threes);
      pool.threes -= count;
      code = 3;
    } else {
      return true;
    }
    if (!place(code, count)) return false;
  }
}

// Spread the remaining codes 1 and 2 as groups that never grow toward the front,
// first taking back the lowest group when the spread can lay it again as long or longer.
template <class Slots>
bool SpreadRest(Candidate<Slots>& s) {
  const Cycle& c = s.c;
  Pool& pool = s.pool;
  if (pool.ones == 0 && pool.twos == 0) return true;
  const int32_t i1 = s.slots.OnesUp(s.slots.k);
  if (c.conversions) {
    while (CeilDiv(pool.ones + i1, pool.twos + 1) < i1 && pool.twos >= 2) pool.Convert(1);
  }
  if (CeilDiv(pool.ones + i1, pool.twos + 1) >= i1) {
    if (!s.slots.TakeBackGroup(i1)) return false;
    pool.ones += i1;
    pool.twos += 1;
  }
  if (pool.twos == 0) return true;
  if (s.stepping == Stepping::kPlay) {
    while (pool.twos > 0) {
      const int32_t run = CeilDiv(pool.ones, pool.twos) + 1;
      if (!s.slots.PlaceGroups(run, 1)) return false;
      pool.ones -= run - 1;
      pool.twos -= 1;
    }
    return true;
  }
  // The same groups at once: the first ones % twos of them one longer.
  const int32_t q = pool.ones / pool.twos, longer = pool.ones % pool.twos;
  if (!s.slots.PlaceGroups(q + 2, longer)) return false;
  if (!s.slots.PlaceGroups(q + 1, pool.twos - longer)) return false;
  pool.ones = 0;
  pool.twos = 0;
  return true;
}

// The front: the reserved code 1, or the remaining BET-button plays; then every
// planned play is placed.
template <class Slots>
bool PlaceFront(Candidate<Slots>& s) {
  Pool& pool = s.pool;
  if (s.c.drop) {
    if (!s.slots.PlaceFront(1, 1)) return false;
  } else {
    if (!s.slots.PlaceFront(3, pool.threes)) return false;
    pool.threes = 0;
  }
  return s.slots.k == 0 && pool.ones == 0 && pool.twos == 0;
}

// The prefix ends at a group boundary of the cycle.
template <class Slots>
void EndPrefixAtGroup(Candidate<Slots>& s) {
  if (s.prefixLength > 0 && s.slots.CodeAt(s.prefixLength - 1) == 1) {
    const int32_t run = s.c.RunAt(s.rotation);
    s.prefixLength += run;
    s.rotation += run;
    if (s.rotation >= s.c.l) s.rotation -= s.c.l;
  }
}

// What one offset yields: the candidate, its BET-button plays and its judge point.
struct Built {
  EntryCandidate candidate;
  int32_t betButtons;
  JudgePoint point;
};

// The steps after the judge point, over the slots; plan holds the judge point.
template <class Slots>
bool BuildOn(const Cycle& c, int32_t i, Stepping stepping, const Plan& plan, Slots slots,
             Built& out) {
  Candidate<Slots> s{c, i, stepping, plan, plan.pool, slots};
  if (!PlaceTail(s)) return false;
  WalkBack(s);
  if (!ExtendBackward(s) || !SpreadRest(s) || !PlaceFront(s)) return false;
  EndPrefixAtGroup(s);
  // The candidate.
  int32_t prefixTwos = 0;
  s.slots.CountBelow(s.prefixLength, prefixTwos, out.betButtons);
  out.candidate = {s.p, prefixTwos, s.prefixLength, s.rotation};
  out.point = plan.point;
  return true;
}

bool PlanOffset(const Cycle& c, int32_t i, Stepping stepping, Plan& plan) {
  if (!SearchJudgePoint(c, i, stepping, plan)) return false;
  CompleteGroup(c, i, plan);
  return true;
}

// The candidate of offset i in full; its working sequence (T codes, then room for the
// cycle part and the closing 0 of the stored sequence, since the prefix is at most T
// long) is left in seq.
bool BuildInFull(const Cycle& c, int32_t i, Stepping stepping, Allocations& allocations,
                 IntArray& seq, Built& out) {
  Plan plan;
  if (!PlanOffset(c, i, stepping, plan)) return false;
  seq = Allocate<int32_t>(allocations, int64_t{plan.t} + c.l + 1);
  if (!seq) return false;
  return BuildOn(c, i, stepping, plan, ArraySlots(c, seq.get(), plan.t), out);
}

// The candidate of offset i from counts alone, with the same result as BuildInFull.
bool CountCandidate(const Cycle& c, int32_t i, Built& out) {
  Plan plan;
  if (!PlanOffset(c, i, Stepping::kRun, plan)) return false;
  return BuildOn(c, i, Stepping::kRun, plan, CountedSlots(c, plan.t, c.groupEnd[i]), out);
}

bool SameBuilt(const Built& x, const Built& y) {
  const EntryCandidate &p = x.candidate, &q = y.candidate;
  return p.judgePlay == q.judgePlay && p.prefixTwos == q.prefixTwos &&
         p.prefixLength == q.prefixLength && p.rotation == q.rotation &&
         x.betButtons == y.betButtons && x.point.plays == y.point.plays &&
         x.point.bt == y.point.bt && x.point.bc == y.point.bc && x.point.ut == y.point.ut &&
         x.point.uc == y.point.uc;
}

// ---------------------------------------------------------------------------
// Selection

bool Better(const EntryCandidate& x, const EntryCandidate& y) {
  if (x.judgePlay != y.judgePlay) return x.judgePlay < y.judgePlay;
  if (x.prefixTwos != y.prefixTwos) return x.prefixTwos < y.prefixTwos;
  return x.prefixLength < y.prefixLength;
}

bool Same(const EntryCandidate& x, const EntryCandidate& y) {
  return !Better(x, y) && !Better(y, x);
}

// The best candidate; among equal ones the lowest offset with rotation 0, else the
// lowest with rotation LA, else the lowest offset.
int32_t SelectOffset(const EntryCandidate* table, int32_t l, int32_t la) {
  int32_t best = 0;
  for (int32_t i = 1; i < l; ++i) {
    if (Better(table[i], table[best])) best = i;
  }
  for (int32_t rotation : {0, la}) {
    for (int32_t i = 0; i < l; ++i) {
      if (Same(table[i], table[best]) && table[i].rotation == rotation) return i;
    }
  }
  return best;
}

// ---------------------------------------------------------------------------
// Set-up and output

bool SetUpCycle(const JudgeContext& ctx, Variant variant, const CycleShape& shape, Cycle& c) {
  int target = 0, compared = 0;
  PickSubtractValues(ctx, target, compared);
  c = Cycle{};
  c.a = ctx.addValue;
  c.sT = target;
  c.sC = compared;
  c.runA = shape.runA;
  c.countA = shape.countA;
  c.runB = shape.runB;
  c.countB = shape.countB;
  c.kindB = c.runB > 0 && c.countB > 0;
  if (c.runA < 1 || c.countA < 1 || c.countB < 0 || (c.countB > 0 && c.runB < 1)) return false;
  if (int64_t{c.countA} * c.runA + int64_t{c.countB} * c.runB > kMaxCyclePlays) return false;
  if (!c.kindB) c.countB = c.runB = 0;
  c.la = c.countA * c.runA;
  c.l = c.la + c.countB * c.runB;
  c.groups = c.countA + c.countB;
  auto drift = [&](int32_t s, int32_t run) { return c.a * (run + 1) - 3 * s * run; };
  c.dt = c.countA * drift(c.sT, c.runA) + c.countB * drift(c.sT, c.runB);
  c.dc = c.countA * drift(c.sC, c.runA) + c.countB * drift(c.sC, c.runB);
  c.drop = variant == Variant::kDrop;
  const int32_t j = ctx.judgeCredit, m = ctx.maxBetPlays;
  c.conversions = !c.drop && m < 0;
  c.base = c.drop ? 0 : j - 50;
  c.betPlays = 0;
  if (!c.drop) {
    c.betPlays = m >= 0 ? Min(m, kMaxBetPlaysLimit) : (50 - j) * c.a / (3 * (c.a - c.sC));
  }
  return true;
}

// The cycle's codes (L of them and a closing 0) and, per position, the groups that end
// before it (and L + 1 entries) and the end of its group.
void FillCycle(const Cycle& c, int32_t* codes, int32_t* groupsBefore, int32_t* groupEnd) {
  int32_t at = 0;
  for (int32_t group = 0; group < c.groups; ++group) {
    const int32_t run = group < c.countA ? c.runA : c.runB;
    for (int32_t j = 0; j < run; ++j) {
      codes[at] = j + 1 < run ? 1 : 2;
      groupsBefore[at] = group;
      groupEnd[at] = at - j + run - 1;
      ++at;
    }
  }
  codes[at] = 0;
  groupsBefore[at] = c.groups;
}

// Turns the working sequence of the chosen candidate into the sequence as stored: the
// prefix, then the cycle from its rotation, then 0.
void StoreSequence(int32_t* working, const EntryCandidate& chosen, const int32_t* cycle,
                   int32_t l) {
  int32_t* at = std::copy(cycle + chosen.rotation, cycle + l, working + chosen.prefixLength);
  at = std::copy(cycle, cycle + chosen.rotation, at);
  *at = 0;
}

}  // namespace

bool BuildBetSequence(JudgeContext& ctx, Variant variant, const CycleShape& shape,
                      CandidateMode mode, Allocations& allocations) {
  Cycle c;
  if (!SetUpCycle(ctx, variant, shape, c)) return false;
  const int32_t l = c.l;
  IntArray cycle = Allocate<int32_t>(allocations, int64_t{l} + 1);
  if (!cycle) return false;
  // The runs and groups of the cycle: runDown, groupsDown, groupsBefore, groupEnd.
  IntArray tables = Allocate<int32_t>(allocations, 4 * int64_t{l} + 1);
  if (!tables) return false;
  int32_t* const runDown = tables.get();
  int32_t* const groupsDown = runDown + l;
  int32_t* const groupsBefore = groupsDown + l;
  int32_t* const groupEnd = groupsBefore + l + 1;
  FillCycle(c, cycle.get(), groupsBefore, groupEnd);
  FindRuns(cycle.get(), l, runDown, groupsDown);
  c.codes = cycle.get();
  c.runs = {c.codes, runDown, groupsDown};
  c.groupsBefore = groupsBefore;
  c.groupEnd = groupEnd;

  // Every offset, then the preferred one.
  std::unique_ptr<EntryCandidate[]> table = Allocate<EntryCandidate>(allocations, l);
  if (!table) return false;
  const bool plain = mode == CandidateMode::kFull;
  IntArray seq;
  Built built{};
  for (int32_t i = 0; i < l; ++i) {
    if (plain) {
      if (!BuildInFull(c, i, Stepping::kPlay, allocations, seq, built)) return false;
    } else {
      if (!CountCandidate(c, i, built)) return false;
      if (mode == CandidateMode::kVerify) {
        Built full{};
        if (!BuildInFull(c, i, Stepping::kPlay, allocations, seq, full)) return false;
        if (!SameBuilt(built, full)) return false;
      }
    }
    seq.reset();
    table[i] = built.candidate;
  }
  const int32_t chosen = SelectOffset(table.get(), l, c.la);
  table.reset();
  const Stepping stepping = plain ? Stepping::kPlay : Stepping::kRun;
  if (!BuildInFull(c, chosen, stepping, allocations, seq, built)) return false;
  if (mode == CandidateMode::kVerify) {
    IntArray plainSeq;
    Built full{};
    if (!BuildInFull(c, chosen, Stepping::kPlay, allocations, plainSeq, full)) return false;
    if (!SameBuilt(built, full)) return false;
    for (int32_t j = 0; j < built.candidate.prefixLength; ++j) {
      if (seq[j] != plainSeq[j]) return false;
    }
  }

  if (!ctx.limitCycle) {
    ctx.limitCycleLen = l;
    ctx.limitCyclePlays = l + c.groups;
    ctx.limitCycle = std::move(cycle);
    c.codes = c.runs.codes = ctx.limitCycle.get();
  }
  const int32_t prefixLength = built.candidate.prefixLength;
  StoreSequence(seq.get(), built.candidate, c.codes, l);
  IntArray stored = std::move(seq);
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

  std::unique_ptr<PrefixStretch[]> stretches;
  int32_t stretchCount = 0;
  if (!plain) {
    // The prefix in stretches, for the judge-play walks.
    stretchCount = FindStretches(codes, prefixLength, nullptr);
    stretches = Allocate<PrefixStretch>(allocations, stretchCount);
    if (!stretches) return false;
    FindStretches(codes, prefixLength, stretches.get());
  }
  const CycleRuns cycleRuns{c.runs, l, c.dt, c.dc};
  const int32_t rotation = built.candidate.rotation;
  int32_t walked[kCreditDisplays];
  const int32_t* judgeTable = c.drop ? ctx.dropJudgePlay : ctx.keepJudgePlay;
  if (mode == CandidateMode::kVerify) {
    FillJudgePlays(ctx, variant, built.point, cycleRuns,
                   {codes, prefixLength, rotation, nullptr, 0});
    for (int32_t d = 0; d < kCreditDisplays; ++d) walked[d] = judgeTable[d];
  }
  FillJudgePlays(ctx, variant, built.point, cycleRuns,
                 {codes, prefixLength, rotation, stretches.get(), stretchCount});
  if (mode == CandidateMode::kVerify) {
    for (int32_t d = 0; d < kCreditDisplays; ++d) {
      if (walked[d] != judgeTable[d]) return false;
    }
  }
  return true;
}

}  // namespace engine
