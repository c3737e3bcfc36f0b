// Internals of BuildBetSequence, shared by its parts: the cycle and the variant every
// candidate is built from, the pool and the plan of one candidate, and the functions
// between the parts. docs/method.md describes the construction by these names:
//   engine/judge_point.cpp         steps 1 and 2: the judge point and the offset's group;
//   engine/construction_steps.h    steps 3 to 9 over either kind of slots;
//   engine/full_construction.cpp   every code in an array (the plain construction and
//                                  the chosen candidate);
//   engine/fast_counting.cpp       the candidates that are only compared, from counts;
//   engine/verification.cpp        the verification mode: both ways, compared;
//   engine/bet_sequence.cpp        set-up, selection and output.
#pragma once

#include <cstdint>

#include "engine/judge.h"
#include "engine/slomaga.h"

namespace engine::construction {

inline int32_t CeilDiv(int32_t num, int32_t den) { return (num + den - 1) / den; }
inline int32_t Min(int32_t x, int32_t y) { return x < y ? x : y; }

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

  // What one play changes in BT and BC (SetUpSearch): a code 1 lowers them by up1T and
  // up1C (taking one back raises them so), a code 2 raises them by down2T and down2C
  // (taking one back lowers them so), taking back a code 3 lowers them by down3T and
  // down3C. All are positive: sC < sT lie between A / 3 and 2A / 3.
  int32_t up1T, up1C, down2T, down2C, down3T, down3C;
  // The judge-point search's constants (SetUpSearch): for the starting pool's code-3
  // plays, BT = cT - up1T ones + down2T twos and BC = cC - up1C ones + down2C twos; den
  // is up1T down2C - down2T up1C.
  int64_t cT, cC, den;
  // Where the shortcuts taken are counted: the computation's context.
  ShortcutCounts* shortcuts = nullptr;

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

struct Plan {
  JudgePoint point;   // N, BT(N), BC(N), UT, UC
  Pool found;         // the search's pool
  Pool pool;          // after the completion
  int32_t rem;        // plays from the offset to the end of its group
  int32_t t;          // plays of the candidate
  int32_t tailStart;  // the cycle position after the end of the offset's group
};

// What one offset yields: the candidate, its BET-button plays, its judge point and the
// pool the search found for it, and whether its tail holds at least one whole cycle
// group.
struct Built {
  EntryCandidate candidate;
  int32_t betButtons;
  JudgePoint point;
  Pool found;
  bool tailPlaced;
};

// Steps 1 and 2 (engine/judge_point.cpp). SetUpSearch fills the constants of the search
// and of the extension of a cycle whose other fields are set. SearchJudgePoint finds the fewest plays N
// after which BT < UT(i) and BC >= UC(i), with play N + 1 on position i; false when a
// limit of the computation is passed. CompleteGroup extends the plan to the end of the
// group that holds position i. PlanOffset does both.
void SetUpSearch(Cycle& c);
bool SearchJudgePoint(const Cycle& c, int32_t i, Stepping stepping, Plan& plan);
// The judge point of offset i from the one of offset i - 1 (previous), where the levels
// of i are those of i - 1 moved by one play of the code at position i - 1; false where
// that does not decide it and the search has to run.
bool ShiftJudgePoint(const Cycle& c, int32_t i, const Built& previous, Plan& plan);
void CompleteGroup(const Cycle& c, int32_t i, Plan& plan);
bool PlanOffset(const Cycle& c, int32_t i, Stepping stepping, Plan& plan);

// The candidate of offset i in full (engine/full_construction.cpp); its working sequence
// (T codes, then room for the cycle part and the closing 0 of the stored sequence, since
// the prefix is at most T long) is left in seq. False when an allocation failed or a
// limit was passed.
bool BuildInFull(const Cycle& c, int32_t i, Stepping stepping, Allocations& allocations,
                 IntArray& seq, Built& out);

// The candidate of offset i from counts alone, with the same result as BuildInFull
// (engine/fast_counting.cpp). False when a limit was passed. previous, when given, is
// what offset i - 1 yielded: where the two differ only in the judge point, the steps
// after it are not taken again.
bool CountCandidate(const Cycle& c, int32_t i, const Built* previous, Built& out);

// The verification mode (engine/verification.cpp). Each returns 0 when the two ways
// agree, kErrorVerifyMismatch when they differ, or kErrorNoMemory when the plain
// construction could not be built.
// The counted candidate of offset i against the plain one.
int VerifyCandidate(const Cycle& c, int32_t i, const Built& counted, Allocations& allocations);
// The chosen candidate, built with Stepping::kRun into seq, against the plain one.
int VerifyChosen(const Cycle& c, int32_t i, const Built& built, const int32_t* seq,
                 Allocations& allocations);

}  // namespace engine::construction
