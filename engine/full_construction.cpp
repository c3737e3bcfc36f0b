// The plain construction: every code of a candidate in an array. The program builds
// the chosen candidate this way; CandidateMode::kFull builds every candidate so.
#include <algorithm>
#include <cstdint>

#include "engine/allocate.h"
#include "engine/construction.h"
#include "engine/construction_steps.h"

namespace engine::construction {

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
    // A cycle of one play repeats one code: a chunk per play would cost a loop pass each.
    if (c_.l == 1) {
      std::fill_n(codes_ + at, count, c_.codes[0]);
      return true;
    }
    for (int32_t position = start; count > 0;) {
      const int32_t chunk = Min(count, c_.l - position);
      std::copy_n(c_.codes + position, chunk, codes_ + at);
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
    // Counted in locals: the outputs might alias the codes, which would keep the loop
    // from being vectorised.
    const int32_t* const codes = codes_;
    int32_t countTwos = 0, countThrees = 0;
    for (int32_t j = 0; j < end; ++j) {
      countTwos += codes[j] == 2;
      countThrees += codes[j] == 3;
    }
    twos = countTwos;
    threes = countThrees;
  }

 private:
  const Cycle& c_;
  int32_t* codes_;
  int32_t t_;

 public:
  int32_t k;
};

// The candidate of offset i in full; its working sequence (T codes, then room for the
// cycle part and the closing 0 of the stored sequence, since the prefix is at most T
// long) is left in seq.
bool BuildInFull(const Cycle& c, int32_t i, Stepping stepping, Allocations& allocations,
                 IntArray& seq, Built& out) {
  Plan plan;
  if (!PlanOffset(c, i, stepping, plan)) return false;
  // Every slot is written before it is read, so the array is not cleared first.
  seq = AllocateUncleared<int32_t>(allocations, int64_t{plan.t} + c.l + 1);
  if (!seq) return false;
  return BuildOn(c, i, stepping, plan, ArraySlots(c, seq.get(), plan.t), out);
}

}  // namespace engine::construction
