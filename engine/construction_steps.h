// Steps 3 to 9 of the construction, over either kind of slots: ArraySlots holds every
// code (engine/full_construction.cpp), CountedSlots only what the steps read back
// (engine/fast_counting.cpp). Both offer PlaceTail, PlaceRun, PlaceGroups, PlaceFront,
// TakeBackGroup, CodeAt, OnesUp and CountBelow and the lowest filled slot k.
//
// Working sequences: slot x holds the code of play x + 1; they are filled from the back,
// and k is the lowest filled slot. Every placement takes its plays from the pool and k
// equals the pool (plus the drop variant's reserved play), so k cannot fall below 0;
// the checks only guard the memory against a broken invariant.
//
// With Stepping::kRun a step takes a whole run at once. Each step is a loop whose
// condition changes in one direction while one code repeats: taking a code 1 back from
// the balances only raises BT and BC, taking back a code 2 or 3 only lowers them, and
// taking back a group of one run moves both by the same amount each time. So the
// repetitions before the condition first fails are a quotient, and taking that many at
// once leaves the pool, the balances and the slots exactly as the single steps would
// (TakeTailGroups, the runs in ExtendBackward, the groups of SpreadRest laid as
// ones / twos and ones mod twos). A quotient is taken only where a run does not pass
// whole.
#pragma once

#include <cstdint>

#include "engine/construction.h"
#include "engine/slomaga.h"

namespace engine::construction {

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
  bool tailPlaced = false;  // at least one whole cycle group in the tail
};


// Takes up to available tail groups of run rr from the pool, going on with conversions
// once the codes 1 run out; returns how many.
inline int32_t TakeTailGroups(const Cycle& c, Stepping stepping, Pool& pool, int32_t rr,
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
  s.tailPlaced = tailGroups > 0;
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
  const int32_t up1T = c.up1T, up1C = c.up1C;  // taking back a code 1
  const int32_t down2T = c.down2T, down2C = c.down2C;
  const int32_t down3T = c.down3T, down3C = c.down3C;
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
  out.found = plan.found;
  out.tailPlaced = s.tailPlaced;
  return true;
}

}  // namespace engine::construction
