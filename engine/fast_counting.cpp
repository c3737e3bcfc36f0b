// The fast counting: the candidates that are only compared, built over slots that keep
// only what the steps read back, with the same result as the plain construction
// (docs/method.md lists the shortcuts).
#include <cassert>
#include <cstdint>

#include "engine/construction.h"
#include "engine/construction_steps.h"

namespace engine::construction {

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
      // Asked only within the last run of codes 1 and just above it.
      assert(slot >= kF_ && slot <= kF_ + lastOnes_);
      return slot < kF_ + lastOnes_ ? 1 : lastOther_;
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
    assert(slot == k && (slot == kF_ || slot == kD_));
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
    assert(end >= kD_);
    twos = twos_ - TailTwosFrom(end);
    threes = threes_;
  }

 private:
  struct Spread {  // count equal groups of run plays
    int32_t run, count;
  };

  // The cycle position of a tail slot.
  int32_t Position(int32_t slot) const {
    int32_t back = t_ - 1 - slot;
    if (back >= c_.l) back %= c_.l;  // divides only for a slot below the last cycle
    return tailEnd_ >= back ? tailEnd_ - back : tailEnd_ - back + c_.l;
  }
  // Codes 2 in the tail slots end..T - 1 (end at a group boundary, at or above kD).
  int32_t TailTwosFrom(int32_t end) const {
    const int32_t plays = t_ - end;
    if (plays <= 0) return 0;
    const int32_t cycles = plays < c_.l ? 0 : plays / c_.l;
    const int32_t start = Position(end), rest = plays - cycles * c_.l;
    const int32_t stop = start + rest;
    const int32_t partial = stop <= c_.l
                                ? c_.GroupsBefore(stop) - c_.GroupsBefore(start)
                                : c_.groups - c_.GroupsBefore(start) + c_.GroupsBefore(stop - c_.l);
    return cycles * c_.groups + partial;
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


namespace {

// Whether offset i yields the candidate of offset i - 1 (previous) with only its own
// judge point. Let x be the code at cycle position i - 1 and N the judge point of
// i - 1. When the search of i ends at N + 1 plays with the balances of N moved by one
// play of code x, its pool is that of i - 1 and one code x (the search never changes
// the code-3 plays, and N and BT fix the codes 1 and 2), and play N + 1 falls on
// position i - 1. The steps then meet the same state:
//  - i in the group of i - 1 (x = 1): both complete to the same group end with the
//    same pool, so T and the tails are the same;
//  - i first in the next group (x = 2): the tail of i places the group of i, which
//    leaves the pool of i - 1 at the top of its tail, and goes on as the tail of
//    i - 1, in the same slots.
// Either way the tail of i - 1 must hold a whole group (tailPlaced): without one, it
// places only the rest of its group and the two part. The walk back of i starts at
// N + 1 and takes back slot N, the top of the group of i - 1; when the judge
// condition holds at N + 1 and at N, it arrives at N with the balances of i - 1 and
// goes on as that walk did. Every later step reads only the pool, the balances, the
// lowest filled slot and the codes from it up to the group end of i - 1, all the same,
// so the judge play, the prefix, its codes 2 and 3 and the rotation are the same.
bool SameAsPrevious(const Cycle& c, int32_t i, const Built& previous, const Plan& plan) {
  const JudgePoint& was = previous.point;
  const JudgePoint& now = plan.point;
  const int32_t x = c.codes[i - 1];
  return previous.tailPlaced && now.plays == was.plays + 1 &&
         now.bt == was.bt + c.a * x - 3 * c.sT && now.bc == was.bc + c.a * x - 3 * c.sC &&
         was.bt < 0 && was.bc >= 0 && now.bt < 0 && now.bc >= 0;
}

}  // namespace

// The candidate of offset i from counts alone, with the same result as BuildInFull.
bool CountCandidate(const Cycle& c, int32_t i, const Built* previous, Built& out) {
  Plan plan;
  const bool follows = previous != nullptr && i > 0;
  if (follows && ShiftJudgePoint(c, i, *previous, plan)) {
    ++c.shortcuts->shiftedPoints;
    CompleteGroup(c, i, plan);
  } else if (!PlanOffset(c, i, Stepping::kRun, plan)) {
    return false;
  }
  if (follows && SameAsPrevious(c, i, *previous, plan)) {
    ++c.shortcuts->sameCandidates;
    if (&out != previous) out = *previous;
    out.point = plan.point;
    out.found = plan.found;
    return true;
  }
  return BuildOn(c, i, Stepping::kRun, plan, CountedSlots(c, plan.t, c.groupEnd[i]), out);
}

}  // namespace engine::construction
