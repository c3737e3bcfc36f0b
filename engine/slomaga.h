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

// The outcome of one cycle offset in BuildBetSequence.
struct EntryCandidate {
  int32_t judgePlay;     // first play of the judge stretch
  int32_t prefixTwos;    // code-2 plays in the prefix
  int32_t prefixLength;  // plays before the cycle part
  int32_t rotation;      // cycle position at which the cycle part starts
};

// How BuildBetSequence works. kCount, the default, derives the candidates of all offsets
// from counts (the work no longer grows with the sequence length), builds only the
// chosen one in full, and fills the judge-play table with the shortcuts of
// FillJudgePlays. kFull is the plain construction: every candidate in full, every walk
// play by play. kVerify does both and fails when any candidate or entry differs.
enum class CandidateMode { kCount, kFull, kVerify };

// Builds one variant of the bet sequence (dropCredit 1: drop, 0: keep) for the cycle of
// countA groups of (handA + 1) / 2 plays and countB groups of (handB + 1) / 2 plays
// (handB 0 and countB 0 for a single-kind cycle). Expects inputs that passed
// BuildBetCycle's tests. Writes limitCycle, limitCycleLen and limitCyclePlays when
// limitCycle is absent, then the variant's sequence, prefix, cycle and judge-play table
// (and betButtonPlays for the keep variant). Returns false when an allocation failed or
// a limit above was exceeded; arrays already stored in ctx stay there.
bool BuildBetSequence(JudgeContext& ctx, int dropCredit, int handA, int countA, int handB,
                      int countB, CandidateMode mode = CandidateMode::kCount);

// BuildBetCycle with the candidates built as mode says (BuildBetCycle uses kCount).
// With kVerify a candidate that differs between the two constructions gives
// ErrorNoMemory, as a tripped limit does.
int BuildBetCycleWith(JudgeContext& ctx, CandidateMode mode);

// Fills dropJudgePlay (dropCredit 1) or keepJudgePlay (dropCredit 0) from the chosen
// candidate's judge-point search: p0 = N + 1, the balances bt0, bc0 after N plays, its
// thresholds ut, uc, the cycle's drifts dt, dc and length l, and the stored sequence
// (prefixLength codes, then one cycle of l codes, read endlessly). runStart, when given,
// holds for every prefix index the first index of its run of equal codes; the walks
// back then pass such runs, and whole cycles, at once (the same entries in far fewer
// steps). Without it every play is taken back singly.
void FillJudgePlays(JudgeContext& ctx, int dropCredit, int32_t p0, int32_t bt0, int32_t bc0,
                    int32_t ut, int32_t uc, int32_t dt, int32_t dc, int32_t l,
                    const int32_t* sequence, int32_t prefixLength,
                    const int32_t* runStart = nullptr);

// A walk that takes plays back one at a time, from balances bt < 0 and bc >= 0 after the
// last play, goes on while BC is at or above 0 before a play is taken back and BT stays
// below 0 after it. Over a stretch of whole cycles it can be taken a cycle at a time:
// returns how many whole cycles the walk passes without stopping when the next plays to
// take back are codes[start], codes[start - 1], ... (cyclically, l codes, a cycle with
// drifts dt <= 0 <= dc) and at most available cycles lie before the stretch ends.
int32_t WholeCyclesBack(const int32_t* codes, int32_t l, int32_t start, int32_t a, int32_t sT,
                        int32_t sC, int32_t dt, int32_t dc, int32_t bt, int32_t bc,
                        int32_t available);

}  // namespace engine
