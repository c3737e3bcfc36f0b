// The BIG-end procedures play by play, checked against plays_reference.py, a separate
// walk of the plain reference's sequences (tests/data/report/plays_reference.txt).
#include "report/plays.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>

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
std::string WalkLines(const engine::JudgeContext& ctx, const report::BigEndProcedure& procedure, int64_t n) {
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
    report::BigEndProcedure procedures[report::kMaxBigEndProcedures];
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
    report::BigEndProcedure procedures[report::kMaxBigEndProcedures];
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
