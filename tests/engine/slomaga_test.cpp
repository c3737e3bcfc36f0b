// The Slomaga computation: bet cycles, both variants' sequences and the judge-play tables.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/judge.h"
#include "engine/slomaga.h"
#include "support/golden.h"

namespace {

using engine::JudgeContext;
using Codes = std::vector<int32_t>;

struct Inputs {
  int32_t a, sT, sC, j, m;
};
constexpr Inputs kDefault{256, 100, 97, 30, -1};

// A computed context; the results are released by the context itself.
struct Computed {
  JudgeContext ctx;
  int code;
  explicit Computed(const Inputs& in) {
    ctx.method = engine::MethodSlomaga;
    ctx.addValue = in.a;
    ctx.subtractValues[0] = in.sC;
    ctx.subtractValues[1] = in.sT;
    ctx.judgeCredit = in.j;
    ctx.maxBetPlays = in.m;
    code = engine::ComputeJudge(ctx);
  }
};

// The codes of a stored sequence up to its closing 0 (which must come at prefix + cycle).
Codes Read(const engine::IntArray& seq, int32_t length) {
  Codes out;
  for (int32_t i = 0; i < length; ++i) out.push_back(seq[i]);
  EXPECT_EQ(seq[length], 0) << "sequence not closed by 0 at " << length;
  return out;
}

// Builds a code list from pieces: Run(n, code) repeats a code.
Codes Run(int n, int32_t code) { return Codes(n, code); }
Codes Cat(std::initializer_list<Codes> parts) {
  Codes out;
  for (const Codes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::string Name(const Inputs& in) {
  char text[80];
  std::snprintf(text, sizeof text, "A%d_T%d_C%d_J%d_M%d", in.a, in.sT, in.sC, in.j, in.m);
  for (char* p = text; *p != '\0'; ++p) {
    if (*p == '-') *p = 'm';
  }
  return text;
}

// ---------------------------------------------------------------------------
// Bet cycles

struct CycleCase {
  Inputs in;
  Codes cycle;
  int32_t cyclePlays;
};

const CycleCase kCycleCases[] = {
    // One group of run 6 (f 7, g 6).
    {kDefault, {1, 1, 1, 1, 1, 2}, 7},
    // Two kinds, one group each; the search stops at once.
    {{256, 99, 98, 30, -1}, Cat({Run(5, 1), {2}, Run(6, 1), {2}}), 15},
    // Two kinds, the search adds a second kind-A group.
    {{256, 102, 101, 30, -1}, Cat({Run(4, 1), {2}, Run(4, 1), {2}, Run(5, 1), {2}}), 19},
    // Two kinds, four kind-B groups.
    {{256, 108, 107, 30, -1},
     Cat({{1, 1, 2}, {1, 1, 1, 2}, {1, 1, 1, 2}, {1, 1, 1, 2}, {1, 1, 1, 2}}), 24},
    // 3 sT = 2 A: the cycle is the single code-2 play.
    {{150, 100, 97, 30, -1}, {2}, 2},
    // f an exact quotient (d_sC(8) = 0): the single-kind branch.
    {{256, 97, 96, 30, -1}, Cat({Run(7, 1), {2}}), 9},
};

// Test listings name a case by its inputs rather than a byte dump.
void PrintTo(const CycleCase& c, std::ostream* os) { *os << Name(c.in); }

class BetCycleTest : public testing::TestWithParam<CycleCase> {};

TEST_P(BetCycleTest, BuildsTheCycle) {
  const CycleCase& p = GetParam();
  Computed r(p.in);
  ASSERT_EQ(r.code, 0);
  const int32_t l = static_cast<int32_t>(p.cycle.size());
  EXPECT_EQ(r.ctx.limitCycleLen, l);
  EXPECT_EQ(r.ctx.limitCyclePlays, p.cyclePlays);
  EXPECT_EQ(Read(r.ctx.limitCycle, l), p.cycle);
  EXPECT_EQ(r.ctx.dropSeqCycle, l);
  EXPECT_EQ(r.ctx.keepSeqCycle, l);
}

INSTANTIATE_TEST_SUITE_P(Cases, BetCycleTest, testing::ValuesIn(kCycleCases),
                         [](const auto& p) { return Name(p.param.in); });

TEST(BetCycleErrorTest, RefusesUnsupportedInputsWithoutResults) {
  const struct {
    Inputs in;
    int code;
  } cases[] = {
      {{291, 100, 97, 30, -1}, engine::kErrorReturnRate},  // 3 sC = A
      {{256, 171, 97, 30, -1}, engine::kErrorReturnRate},  // 3 sT = 513 > 512
      {{256, 100, 97, 51, -1}, engine::kErrorBadSubtract},
      {{291, 100, 97, 51, -1}, engine::kErrorBadSubtract},  // -1 before -2
  };
  for (const auto& c : cases) {
    Computed r(c.in);
    EXPECT_EQ(r.code, c.code) << Name(c.in);
    EXPECT_FALSE(r.ctx.limitCycle || r.ctx.dropSeq || r.ctx.keepSeq) << Name(c.in);
  }
}

// ---------------------------------------------------------------------------
// Bet sequences

struct SequenceCase {
  Inputs in;
  Codes drop;  // prefix, then the cycle part
  int32_t dropPrefix;
  Codes keep;
  int32_t keepPrefix;
  int32_t betButtonPlays;
};

const Codes kDefaultCycle = {1, 1, 1, 1, 1, 2};
const Codes kDefaultDrop = Cat({kDefaultCycle, kDefaultCycle});

const SequenceCase kSequenceCases[] = {
    {kDefault, kDefaultDrop, 6, Cat({Run(11, 3), Run(6, 1), {2}, kDefaultCycle}), 18, 11},
    // MAX-BET fixed at 5 plays: no conversions, the credit comes down with code-2 plays.
    {{256, 100, 97, 30, 5}, kDefaultDrop, 6, Cat({Run(5, 3), Run(13, 2), kDefaultCycle}), 18, 5},
    // J = 50: no BET-button plays, an empty keep prefix.
    {{256, 100, 97, 50, -1}, kDefaultDrop, 6, kDefaultCycle, 0, 0},
    {{256, 100, 97, 0, -1}, kDefaultDrop, 6, Cat({Run(27, 3), {1, 1, 2}, kDefaultCycle}), 30, 27},
    // Two kinds: the drop cycle part starts at the kind-B group (rotation 6).
    {{256, 99, 98, 30, -1},
     Cat({{1, 1, 2}, Run(6, 1), {2}, Run(5, 1), {2}}), 3,
     Cat({Run(11, 3), {1, 1, 1, 1, 2}, Run(6, 1), {2}, Run(5, 1), {2}}), 16, 11},
    {{256, 108, 107, 30, -1},
     Cat({{1, 1, 2}, {1, 1, 1, 2}, {1, 1, 1, 2}, {1, 1, 1, 2}, {1, 1, 1, 2}, {1, 1, 2}}), 3,
     Cat({Run(12, 3), Run(6, 1), {2}, {1, 1, 2}, {1, 1, 1, 2}, {1, 1, 1, 2}, {1, 1, 1, 2},
          {1, 1, 1, 2}}),
     19, 12},
    {{150, 100, 97, 30, -1}, {1, 2, 2}, 2, Cat({Run(18, 3), {2}}), 18, 18},
};

// Test listings name a case by its inputs rather than a byte dump.
void PrintTo(const SequenceCase& c, std::ostream* os) { *os << Name(c.in); }

class BetSequenceTest : public testing::TestWithParam<SequenceCase> {};

TEST_P(BetSequenceTest, BuildsBothVariants) {
  const SequenceCase& p = GetParam();
  Computed r(p.in);
  ASSERT_EQ(r.code, 0);
  const int32_t l = r.ctx.limitCycleLen;
  EXPECT_EQ(r.ctx.dropSeqPrefix, p.dropPrefix);
  EXPECT_EQ(Read(r.ctx.dropSeq, r.ctx.dropSeqPrefix + l), p.drop);
  EXPECT_EQ(r.ctx.keepSeqPrefix, p.keepPrefix);
  EXPECT_EQ(Read(r.ctx.keepSeq, r.ctx.keepSeqPrefix + l), p.keep);
  EXPECT_EQ(r.ctx.betButtonPlays, p.betButtonPlays);
}

INSTANTIATE_TEST_SUITE_P(Cases, BetSequenceTest, testing::ValuesIn(kSequenceCases),
                         [](const auto& p) { return Name(p.param.in); });

// ---------------------------------------------------------------------------
// Sequences checked against slomaga_reference.py, a plain reference of the construction
// written separately from the engine: two-kind cycles at several judge credits, with
// MAX-BET free and fixed. Each choice of the candidate selection (fewest code-2 plays in
// the prefix, shortest prefix, rotation 0 first, then the rotation at which kind B
// begins, then the lowest offset) decides several rows, so a wrong one fails several.
// The rows are in tests/data/engine/slomaga_reference.txt, written by the script
// (`--mutants` lists the rows each wrong choice would change).

// A stored sequence as prefix "|" cycle part.
std::string Digits(const engine::IntArray& seq, int32_t prefix, int32_t l) {
  std::string out;
  for (int32_t i = 0; i < prefix + l; ++i) {
    if (i == prefix) out += '|';
    out += static_cast<char>('0' + seq[i]);
  }
  EXPECT_EQ(seq[prefix + l], 0) << "sequence not closed by 0";
  return out;
}

TEST(ReferenceSequenceTest, MatchesThePlainReference) {
  std::istringstream rows(testsupport::ReadTestData("engine/slomaga_reference.txt"));
  int checked = 0;
  for (std::string line; std::getline(rows, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    Inputs in{};
    std::string drop, keep;
    int32_t betButtonPlays = 0, dropJudgePlay = 0, keepJudgePlay = 0;
    row >> in.a >> in.sT >> in.sC >> in.j >> in.m >> drop >> keep >> betButtonPlays >>
        dropJudgePlay >> keepJudgePlay;
    ASSERT_TRUE(row) << "unreadable row: " << line;
    SCOPED_TRACE(Name(in));
    Computed r(in);
    ASSERT_EQ(r.code, 0);
    const int32_t l = r.ctx.limitCycleLen;
    EXPECT_EQ(Digits(r.ctx.dropSeq, r.ctx.dropSeqPrefix, l), drop);
    EXPECT_EQ(Digits(r.ctx.keepSeq, r.ctx.keepSeqPrefix, l), keep);
    EXPECT_EQ(r.ctx.betButtonPlays, betButtonPlays);
    EXPECT_EQ(r.ctx.dropJudgePlay[in.j], dropJudgePlay);
    EXPECT_EQ(r.ctx.keepJudgePlay[in.j], keepJudgePlay);
    ++checked;
  }
  EXPECT_GT(checked, 0) << "no rows";
}

// ---------------------------------------------------------------------------
// Judge-play tables

// The default inputs at J 30: entries 0..30 as listed, then 193 + 192 per display.
Codes DefaultTable() {
  Codes t = {1026, 996, 960, 930, 894, 858, 828, 792, 762, 726, 696, 660, 624, 594, 558, 528,
             492,  462, 426, 396, 360, 324, 294, 258, 228, 192, 162, 126, 90,  60,  24};
  for (int32_t c = 31; c <= 50; ++c) t.push_back(193 + 192 * (c - 31));
  return t;
}

Codes Table(const int32_t (&t)[engine::kCreditDisplays]) { return Codes(t, t + engine::kCreditDisplays); }

TEST(JudgePlayTest, DefaultInputsGiveTheWholeTableInBothVariants) {
  Computed r(kDefault);
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(Table(r.ctx.dropJudgePlay), DefaultTable());
  EXPECT_EQ(Table(r.ctx.keepJudgePlay), DefaultTable());
}

// Single entries: (display, drop entry, keep entry).
struct Entry {
  int32_t c, drop, keep;
};

struct TableCase {
  Inputs in;
  std::vector<Entry> entries;
};

std::vector<Entry> ZeroFrom(int32_t first) {
  std::vector<Entry> out;
  for (int32_t c = first; c <= 50; ++c) out.push_back({c, 0, 0});
  return out;
}

std::vector<TableCase> TableCases() {
  std::vector<TableCase> cases;
  // DT = 0: displays above J can never be judged.
  TableCase flat{{150, 100, 97, 30, -1},
                 {{0, 517, 534}, {1, 500, 517}, {2, 484, 500}, {29, 34, 50}, {30, 17, 34},
                  {31, 0, 18}}};
  for (const Entry& e : ZeroFrom(32)) flat.entries.push_back(e);
  cases.push_back(flat);
  cases.push_back({{256, 100, 97, 0, -1},
                   {{0, 24, 27}, {1, 193, 193}, {2, 385, 385}, {50, 9601, 9601}}});
  cases.push_back({{256, 100, 97, 50, -1},
                   {{0, 1698, 1698}, {1, 1662, 1662}, {2, 1626, 1626}, {49, 60, 60},
                    {50, 24, 24}}});
  cases.push_back({{256, 99, 98, 30, -1}, {{29, 244, 244}, {30, 82, 82}, {31, 238, 238}}});
  return cases;
}

// Test listings name a case by its inputs rather than a byte dump.
void PrintTo(const TableCase& c, std::ostream* os) { *os << Name(c.in); }

class JudgePlayTableTest : public testing::TestWithParam<TableCase> {};

TEST_P(JudgePlayTableTest, Entries) {
  const TableCase& p = GetParam();
  Computed r(p.in);
  ASSERT_EQ(r.code, 0);
  for (const Entry& e : p.entries) {
    EXPECT_EQ(r.ctx.dropJudgePlay[e.c], e.drop) << "drop, display " << e.c;
    EXPECT_EQ(r.ctx.keepJudgePlay[e.c], e.keep) << "keep, display " << e.c;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, JudgePlayTableTest, testing::ValuesIn(TableCases()),
                         [](const auto& p) { return Name(p.param.in); });

// The judge-play table from the chosen candidate's values alone, as the default drop
// variant hands them over.
TEST(FillJudgePlaysTest, WalksBackFromTheSearchedPlay) {
  JudgeContext ctx;
  ctx.addValue = 256;
  ctx.subtractValues[0] = 97;
  ctx.subtractValues[1] = 100;
  ctx.judgeCredit = 30;
  const int32_t seq[] = {1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2, 0};
  engine::FillJudgePlays(ctx, engine::Variant::kDrop, {24, -32, 184, 0, 175},
                         {{nullptr, nullptr, nullptr}, 6, -8, 46},
                         {seq, 6, 0, nullptr, 0});
  EXPECT_EQ(ctx.dropJudgePlay[30], 24);
  EXPECT_EQ(ctx.dropJudgePlay[31], 193);
  EXPECT_EQ(ctx.dropJudgePlay[29], 60);
  EXPECT_EQ(Table(ctx.dropJudgePlay), DefaultTable());
  EXPECT_EQ(Table(ctx.keepJudgePlay), Codes(engine::kCreditDisplays, 0));  // untouched
}

// ---------------------------------------------------------------------------
// MAX-BET counts from a hand-edited INI: any value, no crash or overflow, and counts
// beyond the credit's reach are taken as the largest that can matter.

TEST(MaxBetPlaysTest, ExtremesBuildSequencesOfFixedBetButtonPlays) {
  const int32_t limit = engine::kMaxBetPlaysLimit;
  const struct {
    int32_t m;
    int32_t betButtonPlays;
  } cases[] = {{0, 0}, {1, 1}, {limit, limit}, {limit + 1, limit}, {1000000, limit},
               {INT32_MAX, limit}};
  for (int32_t j : {0, 30, 50}) {
    for (const auto& c : cases) {
      Computed r({256, 100, 97, j, c.m});
      ASSERT_EQ(r.code, 0) << "J " << j << " M " << c.m;
      EXPECT_EQ(r.ctx.betButtonPlays, c.betButtonPlays) << "J " << j << " M " << c.m;
      const int32_t prefix = r.ctx.keepSeqPrefix, l = r.ctx.limitCycleLen;
      const Codes keep = Read(r.ctx.keepSeq, prefix + l);
      for (int32_t i = 0; i < prefix + l; ++i) {
        EXPECT_EQ(keep[i] == 3, i < c.betButtonPlays) << "J " << j << " M " << c.m << " at " << i;
      }
      EXPECT_NE(r.ctx.keepJudgePlay[j], 0);
    }
  }
  // Beyond the limit the count no longer changes anything.
  Computed atLimit({256, 100, 97, 30, limit}), atMax({256, 100, 97, 30, INT32_MAX});
  ASSERT_EQ(atMax.code, 0);
  EXPECT_EQ(atMax.ctx.keepSeqPrefix, atLimit.ctx.keepSeqPrefix);
  EXPECT_EQ(Read(atMax.ctx.keepSeq, atMax.ctx.keepSeqPrefix + 6),
            Read(atLimit.ctx.keepSeq, atLimit.ctx.keepSeqPrefix + 6));
  EXPECT_EQ(Table(atMax.ctx.keepJudgePlay), Table(atLimit.ctx.keepJudgePlay));
}

// The extremes of the dialog's domain: the longest cycle, the longest keep prefixes, the
// largest judge play and the slowest inputs.
const Inputs kExtremes[] = {
    {998, 334, 333, 0, -1},  {998, 665, 664, 0, 11}, {995, 663, 662, 0, 0},
    {995, 333, 332, 0, -1},  {983, 655, 654, 2, 17}, {947, 526, 525, 18, 17},
    {999, 666, 334, 50, 50}, {999, 335, 334, 0, INT32_MAX}, {5, 3, 2, 30, -1},
};

TEST(SlomagaLimitsTest, ExtremesOfTheDialogStayWithinTheLimits) {
  for (const Inputs& in : kExtremes) {
    Computed r(in);
    EXPECT_EQ(r.code, 0) << Name(in);
    EXPECT_LE(r.ctx.limitCycleLen, engine::kMaxCyclePlays) << Name(in);
    EXPECT_NE(r.ctx.dropJudgePlay[in.j], 0) << Name(in);
    EXPECT_NE(r.ctx.keepJudgePlay[in.j], 0) << Name(in);
  }
}

// The counted candidates and the shortcut walks give what the plain construction gives.
TEST(SlomagaShortcutTest, AgreesWithThePlainConstruction) {
  std::vector<Inputs> inputs(std::begin(kExtremes), std::end(kExtremes));
  for (const auto& c : kSequenceCases) inputs.push_back(c.in);
  for (int32_t j : {0, 7, 30, 50}) {
    for (int32_t m : {-1, 0, 3, 11}) inputs.push_back({256, 102, 101, j, m});
  }
  // Offsets that share all but the judge point with the one before: where the tail of
  // that one holds no whole group, the two part (A 29); and the long plateau of equal
  // candidates (A 986).
  for (int32_t m : {-1, 1, 11}) inputs.push_back({29, 14, 13, 0, m});
  inputs.push_back({986, 657, 656, 1, 1});
  for (const Inputs& in : inputs) {
    JudgeContext plain, verified;
    for (JudgeContext* ctx : {&plain, &verified}) {
      ctx->addValue = in.a;
      ctx->subtractValues[0] = in.sC;
      ctx->subtractValues[1] = in.sT;
      ctx->judgeCredit = in.j;
      ctx->maxBetPlays = in.m;
    }
    engine::Allocations allocations;
    ASSERT_EQ(engine::BuildBetCycleWith(verified, engine::CandidateMode::kVerify, allocations), 0)
        << Name(in);
    ASSERT_EQ(engine::BuildBetCycleWith(plain, engine::CandidateMode::kFull, allocations), 0)
        << Name(in);
    Computed fast(in);
    ASSERT_EQ(fast.code, 0);
    const int32_t l = plain.limitCycleLen;
    EXPECT_EQ(Read(fast.ctx.dropSeq, fast.ctx.dropSeqPrefix + l),
              Read(plain.dropSeq, plain.dropSeqPrefix + l)) << Name(in);
    EXPECT_EQ(Read(fast.ctx.keepSeq, fast.ctx.keepSeqPrefix + l),
              Read(plain.keepSeq, plain.keepSeqPrefix + l)) << Name(in);
    EXPECT_EQ(fast.ctx.betButtonPlays, plain.betButtonPlays) << Name(in);
    EXPECT_EQ(Table(fast.ctx.dropJudgePlay), Table(plain.dropJudgePlay)) << Name(in);
    EXPECT_EQ(Table(fast.ctx.keepJudgePlay), Table(plain.keepJudgePlay)) << Name(in);
  }
}

// Each shortcut is still taken where it should be: one that always refused would give
// the same results (the test above), only slower. Subtract values one apart at 5 / 9 of
// the add value make the search creep until it steps the twos; the others end within
// a few passes from the lower bound.
TEST(SlomagaShortcutTest, EachShortcutIsTakenForInputsThatNeedIt) {
  struct Case {
    Inputs in;
    bool steps;
  };
  const Case cases[] = {
      {kDefault, false},
      {{998, 334, 333, 0, -1}, false},  // the longest cycle
      {{995, 554, 553, 2, 8}, true},
      {{947, 526, 525, 18, 17}, true},
  };
  for (const Case& c : cases) {
    Computed r(c.in);
    ASSERT_EQ(r.code, 0) << Name(c.in);
    const engine::ShortcutCounts& n = r.ctx.shortcuts;
    // Offsets after the first in both variants: most follow the one before.
    const int64_t following = 2 * (int64_t{r.ctx.limitCycleLen} - 1);
    EXPECT_GT(n.shiftedPoints, following / 2) << Name(c.in);
    EXPECT_GT(n.sameCandidates, following / 2) << Name(c.in);
    EXPECT_LE(n.shiftedPoints, following) << Name(c.in);
    EXPECT_GT(n.boundedSearches, 0) << Name(c.in);
    if (c.steps) {
      EXPECT_GT(n.steppedSearches, 0) << Name(c.in);
    } else {
      EXPECT_EQ(n.steppedSearches, 0) << Name(c.in);
    }
  }
}

}  // namespace
