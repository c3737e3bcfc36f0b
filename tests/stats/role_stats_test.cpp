// The sub-role statistics against reference figures computed independently (exact
// fractions and 60-digit decimals, tests/data/stats/make_role_stats_cases.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "stats/role_stats.h"
#include "support/golden.h"

namespace {

using Row = std::vector<std::string>;

const std::vector<Row>& Cases() {
  static const std::vector<Row> rows = testsupport::ReadTableRows("stats/role_stats_cases.txt");
  return rows;
}

// The rows of one kind; fails the test when there are none, so a renamed kind or an
// unreadable file cannot pass silently.
std::vector<Row> RowsOf(const std::string& kind, size_t fields) {
  std::vector<Row> out;
  for (const Row& r : Cases()) {
    if (r[0] != kind) continue;
    EXPECT_EQ(r.size(), fields) << kind << " row of the wrong width";
    if (r.size() == fields) out.push_back(r);
  }
  EXPECT_FALSE(out.empty()) << "no " << kind << " rows";
  return out;
}

double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
int64_t Int(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }

// Relative agreement to 1e-9 (the reference has all digits of a double); a reference
// 0 must be met exactly, since every such figure is exact by its definition.
::testing::AssertionResult Close(double actual, const std::string& expectedText, double slack = 0.0) {
  const double expected = Num(expectedText);
  if (!std::isfinite(actual)) return ::testing::AssertionFailure() << actual << " is not finite";
  const double tolerance = expected == 0 ? slack : 1e-9 * std::fabs(expected) + slack;
  if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", expected " << expectedText;
}

// Each of actual against the row's fields from first on.
void ExpectAllClose(std::initializer_list<double> actual, const Row& r, size_t first) {
  size_t i = first;
  for (double v : actual) EXPECT_TRUE(Close(v, r[i++])) << "field " << i - 1;
}

std::string Where(const Row& r) {
  std::string s;
  for (const std::string& f : r) s += f + " ";
  return s;
}

TEST(RoleStatsReference, CriterionNumbersAreTheReports) {
  for (const Row& r : RowsOf("criterion", 8)) {
    SCOPED_TRACE(Where(r));
    stats::RoleCriterion c;
    ASSERT_TRUE(stats::ComputeRoleCriterion(Num(r[1]), Num(r[2]), c));
    EXPECT_EQ(c.minTrials, Int(r[3]));
    EXPECT_EQ(c.hiPct, Int(r[4]));
    EXPECT_EQ(c.loPct, Int(r[5]));
    EXPECT_EQ(c.upperLine, r[6] == "1");
    EXPECT_EQ(c.lowerLine, r[7] == "1");
    EXPECT_EQ(c.passHigh, Num(r[2]) > Num(r[1]));
  }
}

TEST(RoleStatsReference, ChancesAtTheMinimumTrialsAreExact) {
  for (const Row& r : RowsOf("chances", 9)) {
    SCOPED_TRACE(Where(r));
    stats::RoleStats s;
    ASSERT_TRUE(stats::ComputeRoleStats(Num(r[1]), Num(r[2]), s));
    ExpectAllClose({s.target.pass, s.target.fail, s.target.between, s.compared.pass, s.compared.fail,
                    s.compared.between},
                   r, 3);
  }
}

TEST(RoleStatsReference, SequentialTestFigures) {
  for (const Row& r : RowsOf("sprt", 9)) {
    SCOPED_TRACE(Where(r));
    stats::RoleStats s;
    ASSERT_TRUE(stats::ComputeRoleStats(Num(r[1]), Num(r[2]), s));
    const stats::SprtFigures& f = s.sprt;
    ExpectAllClose({f.hitStep, f.missStep, f.upper, f.lower, f.expectedTrialsTarget, f.expectedTrialsCompared}, r, 3);
  }
}

stats::SprtVerdict SprtVerdictNamed(const std::string& name) {
  return name == "pass" ? stats::SprtVerdict::Pass : name == "fail" ? stats::SprtVerdict::Fail : stats::SprtVerdict::Continue;
}

stats::FixedRuleVerdict FixedRuleNamed(const std::string& name) {
  return name == "pass"      ? stats::FixedRuleVerdict::Pass
         : name == "fail"    ? stats::FixedRuleVerdict::Fail
         : name == "between" ? stats::FixedRuleVerdict::Between
                             : stats::FixedRuleVerdict::TooFew;
}

TEST(RoleStatsReference, TallyFigures) {
  for (const Row& r : RowsOf("tally", 11)) {
    SCOPED_TRACE(Where(r));
    stats::RoleStats s;
    ASSERT_TRUE(stats::ComputeRoleStats(Num(r[1]), Num(r[2]), s));
    const stats::Tally t{Int(r[3]), Int(r[4])};
    stats::TallyFigures f;
    ASSERT_TRUE(stats::ComputeTally(s, t, f));
    // The sum of n steps carries the rounding of each step; near 0 only that is left.
    EXPECT_TRUE(Close(f.llr, r[5], 1e-13 * static_cast<double>(t.trials)));
    EXPECT_EQ(f.verdict, SprtVerdictNamed(r[6]));
    EXPECT_STREQ(stats::VerdictName(f.verdict), r[6].c_str());
    EXPECT_TRUE(Close(f.posteriorTarget, r[7], 1e-13 * static_cast<double>(t.trials)));
    EXPECT_EQ(f.fixedRule, FixedRuleNamed(r[8]));
    EXPECT_STREQ(stats::VerdictName(f.fixedRule), r[8].c_str());
    EXPECT_TRUE(Close(f.remainingTrialsTarget, r[9]));
    EXPECT_TRUE(Close(f.remainingTrialsCompared, r[10]));
  }
}

TEST(RoleStatsReference, BinomialTailsKeepTheirDigits) {
  for (const Row& r : RowsOf("cdf", 6)) {
    SCOPED_TRACE(Where(r));
    const stats::BinomialTails t = stats::BinomialCdf(Int(r[1]), Num(r[2]), Int(r[3]));
    ExpectAllClose({t.atMost, t.above}, r, 4);
  }
}

TEST(RoleStats, RatesThatDecideNothingGiveNoFigures) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double a, b;
  } cases[] = {
      {0.0, 0.4}, {0.25, 0.0}, {1.0, 0.4}, {0.25, 1.0}, {0.0, 1.0}, {0.3, 0.3}, {0.0, 0.0},
      {nan, 0.3}, {0.3, nan},  {inf, 0.3}, {0.3, inf},  {-inf, 0.3}, {0.3, -inf},
      {-0.1, 0.4}, {0.25, 1.5},  // hand-made presets: a negative value, rates above one
      {1e-300, std::nextafter(1e-300, 1.0)}, {5e-324, 1e-323},  // expected trials beyond doubles
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
    EXPECT_FALSE(stats::IsDecidable(c.a, c.b));
    stats::RoleStats s;
    s.criterion.minTrials = -7;
    EXPECT_FALSE(stats::ComputeRoleStats(c.a, c.b, s));
    EXPECT_EQ(s.criterion.minTrials, -7);  // left unchanged
    stats::SprtFigures f;
    f.upper = -7;
    EXPECT_FALSE(stats::ComputeSprt(c.a, c.b, f));
    EXPECT_EQ(f.upper, -7);
  }
}

// The far ends of the decidable rates: every figure finite, the chances a partition.
TEST(RoleStats, ExtremeRatesGiveFiniteFigures) {
  const double belowOne = std::nextafter(1.0, 0.0);
  const struct {
    double a, b;
  } cases[] = {
      {5e-324, 0.5}, {0.5, 5e-324},  {belowOne, 0.5}, {0.5, belowOne}, {belowOne, std::nextafter(belowOne, 0.0)},
      {1e-17, belowOne}, {1e-140, 2e-140}, {std::nextafter(0.5, 0.0), 0.5}, {0.05, std::nextafter(0.05, 1.0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b);
    stats::RoleStats s;
    ASSERT_TRUE(stats::ComputeRoleStats(c.a, c.b, s));
    for (const stats::VerdictChances& v : {s.target, s.compared}) {
      for (double x : {v.pass, v.fail, v.between}) EXPECT_TRUE(x >= 0 && x <= 1) << x;
      EXPECT_NEAR(v.pass + v.fail + v.between, 1.0, 1e-12);
    }
    const stats::SprtFigures& f = s.sprt;
    for (double x : {f.hitStep, f.missStep, f.expectedTrialsTarget, f.expectedTrialsCompared}) {
      EXPECT_TRUE(std::isfinite(x)) << x;
    }
    for (stats::Tally t : {stats::Tally{0, 0}, stats::Tally{0, stats::kMaxTallyTrials},
                           stats::Tally{stats::kMaxTallyTrials, stats::kMaxTallyTrials}, stats::Tally{1000, 2000}}) {
      stats::TallyFigures tf;
      ASSERT_TRUE(stats::ComputeTally(s, t, tf));
      for (double x : {tf.llr, tf.posteriorTarget, tf.remainingTrialsTarget, tf.remainingTrialsCompared}) {
        EXPECT_TRUE(std::isfinite(x)) << t.hits << "/" << t.trials << ": " << x;
      }
    }
  }
}

TEST(RoleStats, TallyOutsideItsRangeIsRefused) {
  stats::RoleStats s;
  ASSERT_TRUE(stats::ComputeRoleStats(0.25, 0.4, s));
  const stats::Tally bad[] = {{-1, 5}, {6, 5}, {0, -1}, {0, stats::kMaxTallyTrials + 1}};
  for (const stats::Tally& t : bad) {
    SCOPED_TRACE(testing::Message() << t.hits << "/" << t.trials);
    EXPECT_FALSE(stats::IsValidTally(t));
    stats::TallyFigures f;
    f.llr = -7;
    EXPECT_FALSE(stats::ComputeTally(s, t, f));
    EXPECT_EQ(f.llr, -7);
    EXPECT_EQ(stats::FormatRoleStatsJson(s, &t), "");
  }
  // The largest tally is accepted and stays finite.
  stats::TallyFigures f;
  ASSERT_TRUE(stats::ComputeTally(s, {stats::kMaxTallyTrials, stats::kMaxTallyTrials}, f));
  EXPECT_TRUE(std::isfinite(f.llr));
  EXPECT_EQ(f.posteriorTarget, 1.0);
  EXPECT_EQ(f.verdict, stats::SprtVerdict::Pass);
  EXPECT_EQ(f.fixedRule, stats::FixedRuleVerdict::Pass);
}

TEST(RoleStats, FixedRuleAtTheThresholdsAndWithOneLine) {
  // 40 % or more passes, 25 % or less fails, at 30 trials: 12/30 is exactly 40 %,
  // 15/60 exactly 25 %.
  stats::RoleCriterion two;
  ASSERT_TRUE(stats::ComputeRoleCriterion(0.25, 0.40, two));
  stats::RoleCriterion oneLow;  // only "30%以下なら合格"
  ASSERT_TRUE(stats::ComputeRoleCriterion(0.33, 0.30, oneLow));
  using V = stats::FixedRuleVerdict;
  const struct {
    const stats::RoleCriterion* c;
    stats::Tally t;
    V expected;
  } cases[] = {
      {&two, {12, 30}, V::Pass},     {&two, {11, 30}, V::Between}, {&two, {8, 30}, V::Between},
      {&two, {7, 30}, V::Fail},      {&two, {15, 60}, V::Fail},    {&two, {16, 60}, V::Between},
      {&two, {29, 29}, V::TooFew},   {&two, {0, 0}, V::TooFew},
      {&oneLow, {153, 510}, V::Pass}, {&oneLow, {154, 510}, V::Fail}, {&oneLow, {0, 509}, V::TooFew},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t.hits << "/" << c.t.trials);
    EXPECT_EQ(stats::JudgeByFixedRule(*c.c, c.t), c.expected);
  }
}

TEST(BinomialCdf, EdgesOfItsDomain) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    int64_t n;
    double p;
    int64_t k;
    double atMost, above;
  } cases[] = {
      {10, 0.3, -1, 0, 1},  {10, 0.3, 10, 1, 0}, {10, 0.3, 99, 1, 0}, {0, 0.3, 0, 1, 0},
      {-1, 0.3, 0, 0, 0},   {int64_t{INT32_MAX} + 1, 0.3, 0, 0, 0},
      {10, 0.0, 3, 0, 0},   {10, 1.0, 3, 0, 0},  {10, nan, 3, 0, 0},  {10, -0.5, 3, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " " << c.p << " " << c.k);
    const stats::BinomialTails t = stats::BinomialCdf(c.n, c.p, c.k);
    EXPECT_EQ(t.atMost, c.atMost);
    EXPECT_EQ(t.above, c.above);
  }
}

}  // namespace
