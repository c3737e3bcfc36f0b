// The Slomaga method: the play sequence of one variant, from the end of the BIG into
// the bet cycle, with the judge play as early as it can be. This file sets up the cycle,
// builds and compares the candidates of every offset, and stores the chosen one;
// engine/construction.h names the files of the construction's steps, and docs/method.md
// describes it by the names used there.
#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/allocate.h"
#include "engine/construction.h"
#include "engine/judge.h"
#include "engine/slomaga.h"

namespace engine {

using construction::Built;
using construction::Cycle;
using construction::Stepping;

namespace {

using construction::BuildInFull;
using construction::CountCandidate;
using construction::Min;
using construction::VerifyCandidate;
using construction::VerifyChosen;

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

// The runs and counts of the cycle's groups; false when the shape is out of bounds.
bool SetUpShape(const CycleShape& shape, Cycle& c) {
  c = Cycle{};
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
  return true;
}

bool SetUpCycle(const JudgeContext& ctx, Variant variant, const CycleShape& shape, Cycle& c) {
  if (!SetUpShape(shape, c)) return false;
  int target = 0, compared = 0;
  PickSubtractValues(ctx, target, compared);
  c.a = ctx.addValue;
  c.sT = target;
  c.sC = compared;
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
  construction::SetUpSearch(c);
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

// The cycle's codes and tables, shared by both variants: the codes array is owned here
// until a variant moves it into ctx.limitCycle (codes stays valid across the move).
struct CycleTables {
  IntArray owned;
  const int32_t* codes = nullptr;
  IntArray tables;  // runDown, groupsDown, groupsBefore, groupEnd
  int32_t l = 0;
};

// Fills the tables of the cycle of shape; false when an allocation failed or the shape
// is out of bounds.
bool SetUpTables(const CycleShape& shape, Allocations& allocations, CycleTables& out) {
  Cycle c;
  if (!SetUpShape(shape, c)) return false;
  const int32_t l = c.l;
  out.owned = Allocate<int32_t>(allocations, int64_t{l} + 1);
  if (!out.owned) return false;
  out.tables = Allocate<int32_t>(allocations, 4 * int64_t{l} + 1);
  if (!out.tables) return false;
  int32_t* const runDown = out.tables.get();
  int32_t* const groupsDown = runDown + l;
  int32_t* const groupsBefore = groupsDown + l;
  int32_t* const groupEnd = groupsBefore + l + 1;
  FillCycle(c, out.owned.get(), groupsBefore, groupEnd);
  FindRuns(out.owned.get(), l, runDown, groupsDown);
  out.codes = out.owned.get();
  out.l = l;
  return true;
}

int BuildVariant(JudgeContext& ctx, Variant variant, const CycleShape& shape,
                 CandidateMode mode, Allocations& allocations, CycleTables& tables) {
  Cycle c;
  if (!SetUpCycle(ctx, variant, shape, c)) return kErrorNoMemory;
  const int32_t l = c.l;
  int32_t* const runDown = tables.tables.get();
  int32_t* const groupsDown = runDown + l;
  int32_t* const groupsBefore = groupsDown + l;
  int32_t* const groupEnd = groupsBefore + l + 1;
  c.codes = tables.codes;
  c.shortcuts = &ctx.shortcuts;
  c.runs = {c.codes, runDown, groupsDown};
  c.groupsBefore = groupsBefore;
  c.groupEnd = groupEnd;

  // Every offset, then the preferred one.
  std::unique_ptr<EntryCandidate[]> table = Allocate<EntryCandidate>(allocations, l);
  if (!table) return kErrorNoMemory;
  const bool plain = mode == CandidateMode::kFull;
  const bool verify = mode == CandidateMode::kVerify;
  IntArray seq;
  Built built{};
  for (int32_t i = 0; i < l; ++i) {
    if (plain) {
      if (!BuildInFull(c, i, Stepping::kPlay, allocations, seq, built)) return kErrorNoMemory;
      seq.reset();
    } else {
      if (!CountCandidate(c, i, i > 0 ? &built : nullptr, built)) return kErrorNoMemory;
      if (verify) {
        if (const int code = VerifyCandidate(c, i, built, allocations)) return code;
      }
    }
    table[i] = built.candidate;
  }
  const int32_t chosen = SelectOffset(table.get(), l, c.la);
  table.reset();
  const Stepping stepping = plain ? Stepping::kPlay : Stepping::kRun;
  if (!BuildInFull(c, chosen, stepping, allocations, seq, built)) return kErrorNoMemory;
  if (verify) {
    if (const int code = VerifyChosen(c, chosen, built, seq.get(), allocations)) return code;
  }

  if (!ctx.limitCycle) {
    if (!tables.owned) {
      // The other variant stored the codes; this one stores a copy.
      tables.owned = Allocate<int32_t>(allocations, int64_t{l} + 1);
      if (!tables.owned) return kErrorNoMemory;
      std::copy(tables.codes, tables.codes + l + 1, tables.owned.get());
    }
    ctx.limitCycleLen = l;
    ctx.limitCyclePlays = l + c.groups;
    ctx.limitCycle = std::move(tables.owned);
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
    stretches = FindStretches(codes, prefixLength, allocations, stretchCount);
    if (!stretches) return kErrorNoMemory;
  }
  const CycleRuns cycleRuns{c.runs, l, c.dt, c.dc};
  const int32_t rotation = built.candidate.rotation;
  int32_t* const judgeTable = c.drop ? ctx.dropJudgePlay : ctx.keepJudgePlay;
  int32_t walked[kCreditDisplays];
  if (verify) {
    // The table walked play by play, to compare with the one of the shortcuts.
    FillJudgePlays(ctx, variant, built.point, cycleRuns, {codes, prefixLength, rotation, nullptr, 0});
    std::copy(judgeTable, judgeTable + kCreditDisplays, walked);
  }
  FillJudgePlays(ctx, variant, built.point, cycleRuns,
                 {codes, prefixLength, rotation, stretches.get(), stretchCount});
  if (verify && !std::equal(judgeTable, judgeTable + kCreditDisplays, walked)) {
    return kErrorVerifyMismatch;
  }
  return 0;
}

}  // namespace

int BuildBetSequence(JudgeContext& ctx, Variant variant, const CycleShape& shape,
                     CandidateMode mode, Allocations& allocations) {
  CycleTables tables;
  if (!SetUpTables(shape, allocations, tables)) return kErrorNoMemory;
  return BuildVariant(ctx, variant, shape, mode, allocations, tables);
}

int BuildBetSequences(JudgeContext& ctx, const CycleShape& shape, CandidateMode mode,
                      Allocations& allocations) {
  CycleTables tables;
  if (!SetUpTables(shape, allocations, tables)) return kErrorNoMemory;
  for (Variant variant : {Variant::kDrop, Variant::kKeep}) {
    if (const int code = BuildVariant(ctx, variant, shape, mode, allocations, tables)) return code;
  }
  return 0;
}

}  // namespace engine
