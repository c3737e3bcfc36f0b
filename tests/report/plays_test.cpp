// The BIG-end procedures play by play, checked against plays_reference.py, a separate
// walk of the plain reference's sequences (tests/data/report/plays_reference.txt).
#include "report/plays.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <sstream>
#include <string>
#include <tuple>

#include "report/report.h"
#include "support/golden.h"

namespace {

struct Inputs {
  int32_t a, sT, sC, j, m;
};

void FillManual(const Inputs& in, engine::JudgeContext& ctx) {
  ctx.method = engine::MethodSlomaga;
  ctx.addValue = in.a;
  ctx.subtractValues[0] = in.sC;
  ctx.subtractValues[1] = in.sT;
  ctx.judgeCredit = in.j;
  ctx.maxBetPlays = in.m;
}

// The walk of one procedure, plays 1..n, as JSON lines.
std::string WalkLines(const engine::JudgeContext& ctx, const report::ProcedureSequence& procedure, int64_t n) {
  report::PlayWalk walk;
  if (!report::StartPlayWalk(ctx, procedure, walk)) return "(no walk)\n";
  std::string out;
  for (int64_t i = 0; i < n; ++i) {
    report::AppendPlayJson(procedure.drop, report::NextPlay(walk), out);
    out += '\n';
  }
  return out;
}

TEST(ProcedurePlays, MatchTheSeparateWalkOfTheReference) {
  // Rows grouped by inputs and variant, in file order.
  using Key = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, bool>;
  std::map<Key, std::pair<std::string, int64_t>> expected;
  std::istringstream rows(testsupport::ReadTestData("report/plays_reference.txt"));
  for (std::string line; std::getline(rows, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    Inputs in{};
    std::string json;
    row >> in.a >> in.sT >> in.sC >> in.j >> in.m >> json;
    ASSERT_TRUE(row) << "unreadable row: " << line;
    auto& [text, count] = expected[{in.a, in.sT, in.sC, in.j, in.m, json.find("\"drop\"") != std::string::npos}];
    text += json + "\n";
    ++count;
  }
  ASSERT_FALSE(expected.empty());
  for (const auto& [key, want] : expected) {
    const auto [a, sT, sC, j, m, drop] = key;
    SCOPED_TRACE(testing::Message() << a << " " << sT << " " << sC << " J " << j << " M " << m
                                    << (drop ? " drop" : " keep"));
    engine::JudgeContext ctx;
    FillManual({a, sT, sC, j, m}, ctx);
    ASSERT_EQ(engine::ComputeJudge(ctx), 0);
    report::ProcedureSequence procedures[report::kMaxBigEndProcedures];
    ASSERT_EQ(report::BigEndProcedures(ctx, procedures), 2);
    EXPECT_EQ(procedures[0].drop, true);
    EXPECT_SAME_UTF8_TEXT(WalkLines(ctx, procedures[drop ? 0 : 1], want.second), want.first);
    engine::FreeResults(ctx);
  }
}

// Which procedures a report holds: drop then keep; the drop variant alone with dropOnly;
// none without a reset or for the Slogai method.
TEST(ProcedurePlays, AreThoseOfTheBigEndProceduresTheReportWrites) {
  struct Case {
    const char* name;
    int32_t method, noReset, dropOnly, morning;
    int count;
  } cases[] = {
      {"both", engine::MethodSlomaga, 0, 0, 1, 2},
      {"drop only", engine::MethodSlomaga, 0, 1, 1, 1},
      {"no reset", engine::MethodSlomaga, 1, 0, 1, 0},
      {"Slogai", engine::MethodSlogai, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::JudgeContext ctx;
    FillManual({256, 100, 97, 30, -1}, ctx);
    ctx.method = c.method;
    ctx.maxPlays = 100;
    ctx.noReset = c.noReset;
    ctx.dropOnly = c.dropOnly;
    ctx.morning = c.morning;
    ASSERT_EQ(engine::ComputeJudge(ctx), 0);
    report::ProcedureSequence procedures[report::kMaxBigEndProcedures];
    const int count = report::BigEndProcedures(ctx, procedures);
    EXPECT_EQ(count, c.count);
    if (count > 0) {
      EXPECT_TRUE(procedures[0].drop);
    }
    if (count > 1) {
      EXPECT_FALSE(procedures[1].drop);
    }
    engine::FreeResults(ctx);
  }
}

}  // namespace

namespace {

// The step line of every play of a sequence: the fixed first steps for the plays they
// cover, then the group's (or, folded, the block's) line, as the report numbers them.
TEST(ProcedurePlays, StepOfEachPlayIsTheLineTheReportWritesItUnder) {
  struct Case {
    const char* name;
    Inputs in;
    int32_t maxLine;
    bool drop;
    std::vector<int32_t> steps;  // per index of the sequence
  };
  auto repeat = [](std::vector<int32_t> v, int32_t step, int n) {
    v.insert(v.end(), n, step);
    return v;
  };
  const Case cases[] = {
      // 1.CRを落とす 2.投入 3.1P消化 (index 0); 4.9枚 (1..5); 5.11枚 (6..11)
      {"default drop", {256, 100, 97, 30, -1}, 10, true, repeat(repeat({3}, 4, 5), 5, 6)},
      // 1.BETボタンで11P (0..10); 2.13枚 (11..17); 3.11枚 (18..23)
      {"default keep", {256, 100, 97, 30, -1}, 10, false, repeat(repeat(repeat({}, 1, 11), 2, 7), 3, 6)},
      // 4.3枚 (1, 2); 5..8.7枚 (3..18); 9.5枚 (19..21)
      {"two kinds", {256, 108, 107, 30, -1}, 10, true,
       repeat(repeat(repeat(repeat(repeat(repeat({3}, 4, 2), 5, 4), 6, 4), 7, 4), 8, 4), 9, 3)},
      // Folded: 4.3枚を1回 (1, 2); 5.7枚を4回 (3..18); 6.5枚を1回 (19..21)
      {"two kinds folded", {256, 108, 107, 30, -1}, 3, true, repeat(repeat(repeat({3}, 4, 2), 5, 16), 6, 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::JudgeContext ctx;
    FillManual(c.in, ctx);
    ctx.maxLine = c.maxLine;
    ASSERT_EQ(engine::ComputeJudge(ctx), 0);
    const report::ProcedureSequence p = report::VariantProcedure(ctx, c.drop);
    ASSERT_EQ(p.length, static_cast<int64_t>(c.steps.size()));
    std::vector<int32_t> steps(c.steps.size(), -1);
    report::ReportBuffer out;
    report::ReportBegin(out, nullptr);
    report::AppendProcedureSteps(
        out, ctx, c.drop ? report::BigEndProcedure::kDropCredit : report::BigEndProcedure::kKeepCredit, steps.data());
    EXPECT_EQ(steps, c.steps);
    engine::FreeResults(ctx);
  }
}

// The default inputs' drop variant: judge plays 24 (display 30), 60 (29) and 193 (31);
// the judge CR range of plays 21 and 24 is [30, 30], plays 22 and 23 have none. The keep
// variant of A 100, sT 43, sC 38, J 30: play 7's range is [37, 38], play 11's [30, 31],
// the judge play of both 30 and 31.
TEST(ProcedurePlays, AReadingIsAJudgePlayWithinTheRangeOfItsPlay) {
  struct Case {
    Inputs in;
    bool drop;
    int64_t play, display;
    report::Verdict verdict;
    int64_t from;
  } cases[] = {
      {{256, 100, 97, 30, -1}, true, 24, 30, report::Verdict::kJudge, 0},
      {{256, 100, 97, 30, -1}, true, 25, 30, report::Verdict::kJudge, 0},
      // Within the range before the display's judge play: this play tells on its own.
      {{256, 100, 97, 30, -1}, true, 21, 30, report::Verdict::kJudge, 24},
      {{256, 100, 97, 30, -1}, true, 22, 30, report::Verdict::kNotYet, 24},
      {{256, 100, 97, 30, -1}, true, 23, 30, report::Verdict::kNotYet, 24},
      // Above and below the range: both counters on one side, nothing told.
      {{256, 100, 97, 30, -1}, true, 24, 31, report::Verdict::kNotYet, 193},
      {{256, 100, 97, 30, -1}, true, 24, 29, report::Verdict::kNotYet, 60},
      {{256, 100, 97, 30, -1}, true, 24, 0, report::Verdict::kNotYet, 1026},
      {{256, 100, 97, 30, -1}, true, 193, 31, report::Verdict::kJudge, 0},
      {{256, 100, 97, 30, -1}, true, 60, 29, report::Verdict::kJudge, 0},
      // No display shows more than 50 credits.
      {{256, 100, 97, 30, -1}, true, 24, 99, report::Verdict::kNotYet, 0},
      {{256, 100, 97, 30, -1}, true, 24, -1, report::Verdict::kNotYet, 0},
      {{100, 43, 38, 30, -1}, false, 7, 37, report::Verdict::kJudge, 156},
      {{100, 43, 38, 30, -1}, false, 7, 38, report::Verdict::kJudge, 180},
      {{100, 43, 38, 30, -1}, false, 7, 39, report::Verdict::kNotYet, 204},
      {{100, 43, 38, 30, -1}, false, 11, 31, report::Verdict::kJudge, 0},
      {{100, 43, 38, 30, -1}, false, 11, 29, report::Verdict::kNotYet, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.drop ? "drop" : "keep") << " play " << c.play << " display " << c.display);
    engine::JudgeContext ctx;
    FillManual(c.in, ctx);
    ASSERT_EQ(engine::ComputeJudge(ctx), 0);
    const report::ProcedureSequence p = report::VariantProcedure(ctx, c.drop);
    report::PlayWalk walk;
    ASSERT_TRUE(report::StartPlayWalk(ctx, p, walk));
    report::ProcedurePlay play;
    for (int64_t i = 0; i < c.play; ++i) play = report::NextPlay(walk);
    const report::Reading r = report::JudgeReading(p, play, c.display);
    EXPECT_EQ(r.verdict, c.verdict);
    EXPECT_EQ(r.fromPlay, c.from);
    engine::FreeResults(ctx);
  }
}

// Every reading of the separate reference (plays_reference.py --readings).
TEST(ProcedurePlays, ReadingsMatchTheSeparateReference) {
  std::istringstream rows(testsupport::ReadTestData("report/readings_reference.txt"));
  engine::JudgeContext ctx;
  std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t, bool> computedFor{};
  std::vector<report::ProcedurePlay> plays;
  report::ProcedureSequence p;
  int checked = 0;
  for (std::string line; std::getline(rows, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    Inputs in{};
    std::string variant, verdict;
    int64_t play = 0, display = 0, from = 0;
    row >> in.a >> in.sT >> in.sC >> in.j >> in.m >> variant >> play >> display >> verdict >> from;
    ASSERT_TRUE(row) << "unreadable row: " << line;
    const auto key = std::make_tuple(in.a, in.sT, in.sC, in.j, in.m, variant == "drop");
    if (checked == 0 || key != computedFor) {
      engine::FreeResults(ctx);
      ctx = engine::JudgeContext{};
      FillManual(in, ctx);
      ASSERT_EQ(engine::ComputeJudge(ctx), 0) << line;
      p = report::VariantProcedure(ctx, variant == "drop");
      report::PlayWalk walk;
      ASSERT_TRUE(report::StartPlayWalk(ctx, p, walk));
      plays.clear();
      for (int i = 0; i < 100; ++i) plays.push_back(report::NextPlay(walk));
      computedFor = key;
    }
    ASSERT_LE(play, static_cast<int64_t>(plays.size())) << line;
    const report::Reading r = report::JudgeReading(p, plays[play - 1], display);
    EXPECT_EQ(r.verdict == report::Verdict::kJudge ? "judge" : "notYet", verdict) << line;
    EXPECT_EQ(r.fromPlay, from) << line;
    ++checked;
  }
  engine::FreeResults(ctx);
  EXPECT_GT(checked, 0);
}

}  // namespace
