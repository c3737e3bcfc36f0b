// The Slomaga method: the walk back, and the judge play of every credit display.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/allocate.h"
#include "engine/judge.h"
#include "engine/slomaga.h"

namespace engine {

void FindRuns(const int32_t* codes, int32_t n, int32_t* runDown, int32_t* groupsDown) {
  if (n <= 0) return;
  runDown[0] = 1;
  for (int32_t j = 1; j < n; ++j) runDown[j] = (codes[j] == codes[j - 1] ? runDown[j - 1] : 0) + 1;
  // The run of the group ending at a code 2: the codes 1 directly below it and itself.
  auto groupRun = [&](int32_t j) { return j > 0 && codes[j - 1] == 1 ? runDown[j - 1] + 1 : 1; };
  for (int32_t j = 0; j < n; ++j) {
    int32_t groups = 0;
    if (codes[j] == 2) {
      const int32_t run = groupRun(j), below = j - run;
      const bool same = below >= 0 && codes[below] == 2 && groupRun(below) == run;
      groups = same ? groupsDown[below] + 1 : 1;
    }
    groupsDown[j] = groups;
  }
}


std::unique_ptr<PrefixStretch[]> FindStretches(const int32_t* codes, int32_t n, Allocations& allocations,
                                               int32_t& count) {
  int64_t capacity = 16;
  std::unique_ptr<PrefixStretch[]> out = Allocate<PrefixStretch>(allocations, capacity);
  count = 0;
  if (!out) return nullptr;
  for (int32_t j = 0; j < n;) {
    if (count == capacity) {
      std::unique_ptr<PrefixStretch[]> larger = Allocate<PrefixStretch>(allocations, 4 * capacity);
      if (!larger) return nullptr;
      std::copy(out.get(), out.get() + count, larger.get());
      out = std::move(larger);
      capacity *= 4;
    }
    const int32_t x = codes[j];
    const int32_t same = RunEnd(codes, j, n, x) - j;
    if (x == 1 && j + same < n && codes[j + same] == 2) {
      // Equal groups of run: run - 1 codes 1, then a code 2.
      const int32_t run = same + 1;
      int32_t groups = 1;
      for (int32_t at = j + run; at + run <= n && codes[at + run - 1] == 2 && RunEnd(codes, at, at + run - 1, 1) == at + run - 1;
           at += run) {
        ++groups;
      }
      out[count++] = {j, 2, run, groups};
      j += groups * run;
    } else {
      out[count++] = {j, x, 0, same};
      j += same;
    }
  }
  return out;
}

namespace {

// Takes back plays from index at of the prefix, within the stretch that holds it.
int32_t TakeBackInStretch(Walk& walk, const PrefixStretch& stretch, int32_t at) {
  const int32_t offset = at - stretch.start;
  if (stretch.run == 0) return walk.TakeBack(stretch.code, offset + 1);
  const int32_t place = offset % stretch.run;
  if (place < stretch.run - 1) return walk.TakeBack(1, place + 1);
  const int32_t passed = walk.TakeBackGroups(stretch.run, offset / stretch.run + 1);
  return passed > 0 ? passed * stretch.run : walk.TakeBack(2, 1);
}

}  // namespace

void FillJudgePlays(JudgeContext& ctx, Variant variant, const JudgePoint& point,
                    const CycleRuns& cycle, const PlaySequence& played) {
  int target = 0, compared = 0;
  PickSubtractValues(ctx, target, compared);
  const int32_t a = ctx.addValue, j = ctx.judgeCredit, sT = target, sC = compared;
  const int32_t l = cycle.length, dt = cycle.dt, dc = cycle.dc, ut = point.ut, uc = point.uc;
  const int32_t* sequence = played.codes;
  const int32_t prefixLength = played.prefixLength, rotation = played.rotation;
  const bool runs = played.stretches != nullptr;
  int32_t* table = variant == Variant::kDrop ? ctx.dropJudgePlay : ctx.keepJudgePlay;
  // Every walk starts k whole cycles after play P0, so a walk that starts in the cycle
  // part starts at the same place of it.
  int32_t startInCycle = (point.plays - 1 - prefixLength) % l;
  if (startInCycle < 0) startInCycle += l;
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
    // Most walks end within a cycle; after a cycle's worth of plays in the cycle part a
    // longer one passes whole cycles at once. The walk only goes down, and so does its
    // stretch of the prefix.
    bool skipped = !runs;
    int32_t stretch = -1;  // of the next play, once the walk is in the prefix
    int32_t inCycle = -1, position = 0;  // of the next play, once the walk is in the cycle part
    for (int32_t walked = 0; walk.Going() && y > 1;) {
      const int32_t index = y - 2;  // of the play taken back next
      int32_t taken = 0;
      if (index < prefixLength) {
        if (!runs) {
          taken = walk.TakeBack(sequence[index], 1);
        } else {
          if (stretch < 0) {
            // The last stretch that starts at or below the index.
            const PrefixStretch* end = played.stretches + played.stretchCount;
            stretch = static_cast<int32_t>(
                std::upper_bound(played.stretches, end, index,
                                 [](int32_t at, const PrefixStretch& x) { return at < x.start; }) -
                played.stretches) - 1;
          }
          while (played.stretches[stretch].start > index) --stretch;
          taken = TakeBackInStretch(walk, played.stretches[stretch], index);
        }
      } else {
        if (inCycle < 0) {
          inCycle = startInCycle;        // index within the cycle part
          position = rotation + inCycle;  // and on the cycle
          if (position >= l) position -= l;
        }
        if (runs && !skipped && walked >= l) {
          skipped = true;
          taken = l * walk.TakeBackCycles(cycle, position, (index - prefixLength + 1) / l);
        } else {
          // Runs end at the start of the cycle part and at position 0 of the cycle.
          taken = runs ? walk.TakeBackFrom(cycle.stretch, position, inCycle + 1)
                       : walk.TakeBack(sequence[prefixLength + inCycle], 1);
          inCycle -= taken;
          position -= taken;
          if (inCycle < 0) inCycle += l;
          if (position < 0) position += l;
        }
      }
      y -= taken;
      walked += taken;
    }
    table[c] = y;
  }
}

}  // namespace engine
