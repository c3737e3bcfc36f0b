// Internals of the Slomaga computation, shared by the bet cycle, the bet sequences and
// the judge-play tables (and by the tests and the sweep tool).
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "engine/judge.h"

namespace engine {

// Limits of the computation. The dialog keeps the add and subtract values to 0..999;
// a preset file or a hand-filled context can carry any 32-bit value, so the engine
// refuses (kErrorNoMemory) what lies beyond them instead of overflowing or running away.
constexpr int32_t kMaxAddValue = 999;
// A MAX-BET count above this cannot matter: every code-3 play lowers a full credit of 50
// by more than one credit under either setting, so the credit is spent long before.
// Larger counts (a hand-edited INI allows up to 2147483647) are taken as this one.
constexpr int32_t kMaxBetPlaysLimit = 50;
// Bounds that keep every product inside 32 bits for add values up to kMaxAddValue and
// turn a search that would run away into an error. They lie far above anything the
// dialog's inputs reach.
constexpr int32_t kMaxCyclePlays = 20000;     // L
constexpr int32_t kMaxSequencePlays = 200000; // N, T

// The two ways of handling the credit after a BIG: paid out (drop) or kept (keep).
enum class Variant { kDrop, kKeep };

// The bet cycle: countA groups of runA plays, then countB groups of runB plays (both 0
// for a single-kind cycle). A group of run r is r - 1 plays of code 1 and one of code 2.
struct CycleShape {
  int32_t runA, countA, runB, countB;
};

// The outcome of one cycle offset in BuildBetSequence.
struct EntryCandidate {
  int32_t judgePlay;     // first play of the judge stretch
  int32_t prefixTwos;    // code-2 plays in the prefix
  int32_t prefixLength;  // plays before the cycle part
  int32_t rotation;      // cycle position at which the cycle part starts
};

// How BuildBetSequence works. kCount, the default, derives the candidates of all offsets
// from counts, taking runs of groups and of equal codes at once, builds only the chosen
// one in full, and fills the judge-play table with the shortcuts of FillJudgePlays.
// kFull is the plain construction: every candidate in full, one play or group at a
// time, every walk play by play. kVerify does both and fails with kErrorVerifyMismatch
// when any candidate, the chosen sequence or a judge-play entry differs.
enum class CandidateMode { kCount, kFull, kVerify };

// Builds one variant of the bet sequence for the cycle shape. Expects inputs that
// passed BuildBetCycle's tests. Writes limitCycle, limitCycleLen and limitCyclePlays
// when limitCycle is absent, then the variant's sequence, prefix, cycle and judge-play
// table (and betButtonPlays for the keep variant). Returns 0; kErrorNoMemory when an
// allocation failed or a limit above was exceeded; kErrorVerifyMismatch (kVerify only)
// when the two constructions differ. Arrays already stored in ctx stay there.
int BuildBetSequence(JudgeContext& ctx, Variant variant, const CycleShape& shape,
                     CandidateMode mode, Allocations& allocations);

// BuildBetSequence for the drop variant, then the keep variant, over one set of the
// cycle's tables. Returns the first failure.
int BuildBetSequences(JudgeContext& ctx, const CycleShape& shape, CandidateMode mode,
                      Allocations& allocations);

// BuildBetCycle with the candidates built as mode says (BuildBetCycle uses kCount).
// Returns what BuildBetCycle returns, and with kVerify kErrorVerifyMismatch when the
// two constructions differ for either variant.
int BuildBetCycleWith(JudgeContext& ctx, CandidateMode mode, Allocations& allocations);

// The chosen candidate's judge-point search: the plays N it found, the balances BT and
// BC after them, and the thresholds UT and UC of its offset.
struct JudgePoint {
  int32_t plays;
  int32_t bt, bc;
  int32_t ut, uc;
};

// A stretch of play codes as the walks back read it: per index, the equal codes from it
// down to the stretch's start (runDown) and, at a code 2, the equal groups (a code 2
// over the codes 1 directly below it) that end there and below (groupsDown; 0 at other
// codes). Both are filled by FindRuns.
struct Stretch {
  const int32_t* codes;
  const int32_t* runDown;
  const int32_t* groupsDown;
};

// Fills runDown and groupsDown for codes[0..n - 1].
void FindRuns(const int32_t* codes, int32_t n, int32_t* runDown, int32_t* groupsDown);

// A cycle as the walks back read it: its stretch (runs within the cycle, not across its
// end), its length and the drifts of BT and BC over it.
struct CycleRuns {
  Stretch stretch;
  int32_t length;
  int32_t dt, dc;
};

// The walk back of the candidates and of the judge-play table: from balances after some
// play, plays are taken back while BT is below 0 and BC at or above 0 (BC before each
// play taken back, BT after it).
struct Walk {
  int32_t a, sT, sC;
  int32_t bt, bc;

  bool Going() const { return bt < 0 && bc >= 0; }
  // Takes back up to run plays of code x, fewer where the walk stops; returns how many.
  int32_t TakeBack(int32_t x, int32_t run);
  // Takes back whole groups of run plays (a code 2 above run - 1 codes 1), at most
  // count, as long as the walk would pass every play of them; returns how many.
  int32_t TakeBackGroups(int32_t run, int32_t count);
  // Takes back from index at of a stretch, at most limit plays: whole equal groups, or
  // else a run of one code, fewer where the walk stops; returns how many.
  int32_t TakeBackFrom(const Stretch& stretch, int32_t at, int32_t limit);
  // Takes back whole cycles, at most available, the next play being the cycle's index
  // start, as long as the walk would pass every play of them; returns how many.
  int32_t TakeBackCycles(const CycleRuns& cycle, int32_t start, int32_t available);
};

// The steps of the walk, inline: they run in the innermost loops, where most runs end
// the walk or pass whole, so the quotients are taken only where they are needed.
inline int32_t Walk::TakeBack(int32_t x, int32_t run) {
  const int32_t upT = 3 * sT - a * x, upC = 3 * sC - a * x;
  // Codes 1 raise both balances, so only BT can end the walk; codes 2 and 3 lower both,
  // so only BC can. A short run goes play by play, which costs less than a quotient.
  int32_t taken = run;
  if (run <= 16) {
    for (taken = 0; taken < run && (x == 1 || bc >= 0);) {
      ++taken;
      bt += upT;
      bc += upC;
      if (bt >= 0) break;
    }
    return taken;
  }
  if (x == 1) {
    if (bt + int64_t{run} * upT >= 0) taken = (-bt + upT - 1) / upT;  // until BT reaches 0
  } else {
    if (bc + int64_t{run - 1} * upC < 0) taken = bc / -upC + 1;  // while BC starts >= 0
  }
  bt += taken * upT;
  bc += taken * upC;
  return taken;
}

inline int32_t Walk::TakeBackGroups(int32_t run, int32_t count) {
  // Group j is passed when BC is at or above needC before it (before its first code 1,
  // the lowest point, or before its code 2 when it has no codes 1) and BT stays below 0
  // after it (highest after its last play); both move by a constant step per group.
  const int32_t needC = run > 1 ? 2 * a - 3 * sC : 0;
  const int32_t peakT = 3 * sT - 2 * a + (run - 1) * (3 * sT - a);
  const int32_t stepT = 3 * sT * run - a * (run + 1), stepC = 3 * sC * run - a * (run + 1);
  if (count <= 0 || bt + peakT >= 0 || bc < needC) return 0;
  int32_t groups = count;
  if (bt + peakT + int64_t{groups - 1} * stepT >= 0) {
    groups = (-(bt + peakT) - 1) / stepT + 1;  // stepT > 0 here
  }
  if (bc - needC + int64_t{groups - 1} * stepC < 0) {
    groups = (bc - needC) / -stepC + 1;  // stepC < 0 here
  }
  bt += groups * stepT;
  bc += groups * stepC;
  return groups;
}

inline int32_t Walk::TakeBackFrom(const Stretch& stretch, int32_t at, int32_t limit) {
  const int32_t x = stretch.codes[at];
  if (x == 2 && stretch.groupsDown[at] > 1) {  // a single group goes as fast in two runs
    const int32_t run = at > 0 && stretch.codes[at - 1] == 1 ? stretch.runDown[at - 1] + 1 : 1;
    int32_t groups = stretch.groupsDown[at];
    if (int64_t{groups} * run > limit) groups = limit / run;
    const int32_t passed = TakeBackGroups(run, groups);
    if (passed > 0) return passed * run;
  }
  return TakeBack(x, stretch.runDown[at] < limit ? stretch.runDown[at] : limit);
}

inline int32_t Walk::TakeBackCycles(const CycleRuns& cycle, int32_t start, int32_t available) {
  if (available <= 0) return 0;
  // The highest BT after a play and the lowest BC before one, over one cycle, relative
  // to the start; each cycle then moves both by -dt and -dc. Within a run both move by
  // a constant step, so the extremes lie at its ends.
  const int32_t l = cycle.length;
  int32_t riseT = 0, fallC = 0, maxT = INT32_MIN, minC = 0;
  for (int32_t left = l, pos = start; left > 0;) {
    const int32_t x = cycle.stretch.codes[pos];
    const int32_t run = cycle.stretch.runDown[pos] < left ? cycle.stretch.runDown[pos] : left;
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

// A stretch of a stored prefix: count groups of run plays (a code 2 over run - 1 codes
// 1) or, with run 0, count plays of one code, from index start.
struct PrefixStretch {
  int32_t start, code, run, count;
};

// Divides codes[0..n - 1] into stretches, longest first from the bottom, in one pass.
// Returns them (count of them), or empty when an allocation failed.
std::unique_ptr<PrefixStretch[]> FindStretches(const int32_t* codes, int32_t n, Allocations& allocations,
                                               int32_t& count);

// The first index from j on below n whose code is not x (n when there is none).
inline int32_t RunEnd(const int32_t* codes, int32_t j, int32_t n, int32_t x) {
  // Sixteen codes at a time, two in each 64-bit word: a block needs no branch.
  const uint64_t pair = uint64_t{static_cast<uint32_t>(x)} * 0x100000001ULL;
  // Long runs (a keep prefix of 25,000 codes 1) go 64 codes a block first.
  while (n - j >= 64) {
    uint64_t differ = 0;
    for (int32_t k = 0; k < 64; k += 2) {
      uint64_t two;
      std::memcpy(&two, codes + j + k, sizeof two);
      differ |= two ^ pair;
    }
    if (differ != 0) break;
    j += 64;
  }
  while (n - j >= 16) {
    uint64_t differ = 0;
    for (int32_t k = 0; k < 16; k += 2) {
      uint64_t two;
      std::memcpy(&two, codes + j + k, sizeof two);
      differ |= two ^ pair;
    }
    if (differ != 0) break;
    j += 16;
  }
  while (j < n && codes[j] == x) ++j;
  return j;
}

// A stored play sequence: prefixLength codes, then one cycle from rotation, read
// endlessly. stretches, when given, are the prefix's (FindStretches).
struct PlaySequence {
  const int32_t* codes;
  int32_t prefixLength;
  int32_t rotation;
  const PrefixStretch* stretches;
  int32_t stretchCount;
};

// Fills dropJudgePlay or keepJudgePlay from the chosen candidate's judge point; the
// cycle's length and drifts come from cycle. With the stretches of the prefix and the
// runs of the cycle the walks back pass equal groups, runs of equal codes and whole
// cycles at once (the same entries in far fewer steps); without them every play is
// taken back singly.
void FillJudgePlays(JudgeContext& ctx, Variant variant, const JudgePoint& point,
                    const CycleRuns& cycle, const PlaySequence& sequence);

}  // namespace engine
