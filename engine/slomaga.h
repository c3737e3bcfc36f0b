// Internals of the Slomaga computation, shared by the bet cycle, the bet sequences and
// the judge-play tables (and by the tests and the sweep tool).
#pragma once

#include <cstdint>

#include "engine/judge.h"

namespace engine {

// Limits of the computation. The dialog keeps the add and subtract values to 0..999;
// a preset file or a hand-filled context can carry any 32-bit value, so the engine
// refuses (ErrorNoMemory) what lies beyond them instead of overflowing or running away.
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
// time, every walk play by play. kVerify does both and fails when any candidate, the
// chosen sequence or a judge-play entry differs.
enum class CandidateMode { kCount, kFull, kVerify };

// Builds one variant of the bet sequence for the cycle shape. Expects inputs that
// passed BuildBetCycle's tests. Writes limitCycle, limitCycleLen and limitCyclePlays
// when limitCycle is absent, then the variant's sequence, prefix, cycle and judge-play
// table (and betButtonPlays for the keep variant). Returns false when an allocation
// failed or a limit above was exceeded; arrays already stored in ctx stay there.
bool BuildBetSequence(JudgeContext& ctx, Variant variant, const CycleShape& shape,
                      CandidateMode mode, Allocations& allocations);

// BuildBetCycle with the candidates built as mode says (BuildBetCycle uses kCount).
// With kVerify a candidate that differs between the two constructions gives
// ErrorNoMemory, as a tripped limit does.
int BuildBetCycleWith(JudgeContext& ctx, CandidateMode mode, Allocations& allocations);

// The chosen candidate's judge-point search: the plays N it found, the balances BT and
// BC after them, and the thresholds UT and UC of its offset.
struct JudgePoint {
  int32_t plays;
  int32_t bt, bc;
  int32_t ut, uc;
};

// A cycle as the walks back read it: its codes, per index the equal codes from it down
// to index 0, its length and the drifts of BT and BC over it.
struct CycleRuns {
  const int32_t* codes;
  const int32_t* runDown;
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
  // Takes back whole cycles, at most available, the next play being the cycle's index
  // start, as long as the walk would pass every play of them; returns how many.
  int32_t TakeBackCycles(const CycleRuns& cycle, int32_t start, int32_t available);
};

// A stored play sequence: prefixLength codes, then one cycle, read endlessly. runDown,
// when given, holds per index the equal codes from it downward within the prefix or
// within the cycle.
struct PlaySequence {
  const int32_t* codes;
  int32_t prefixLength;
  const int32_t* runDown;
};

// Fills dropJudgePlay or keepJudgePlay from the chosen candidate's judge point; the
// cycle's length and drifts come from cycle. With sequence.runDown the walks back pass
// runs of equal codes, and whole cycles, at once (the same entries in far fewer steps);
// without it every play is taken back singly.
void FillJudgePlays(JudgeContext& ctx, Variant variant, const JudgePoint& point,
                    const CycleRuns& cycle, const PlaySequence& sequence);

}  // namespace engine
