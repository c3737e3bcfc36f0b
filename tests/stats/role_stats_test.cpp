// The sub-role statistics against reference figures computed independently (exact
// fractions and 60-digit decimals, tests/data/stats/make_role_stats_cases.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <utility>
#include <string>
#include <vector>

#include "stats/role_stats.h"
#include "support/golden.h"

namespace {

using Row = std::vector<std::string>;

// The table is read on the first call and kept in a function-local static, so the tests that draw
// on it share one parse, and the reference stays good for the rest of the run.
const std::vector<Row>& Cases() {
  static const std::vector<Row> rows = testsupport::ReadTableRows("stats/role_stats_cases.txt");
  return rows;
}

// The rows of one kind; fails the test when there are none, so a renamed kind or an
// unreadable file cannot pass silently.
std::vector<Row> RowsOf(const std::string& kind, size_t fields) {
  // Field 0 names the kind. A row of the wrong width fails the test and is also left out, which
  // lets callers index up to fields - 1 without checking the size themselves.
  std::vector<Row> out;
  for (const Row& r : Cases()) {
    if (r[0] != kind) continue;
    EXPECT_EQ(r.size(), fields) << kind << " row of the wrong width";
    if (r.size() == fields) out.push_back(r);
  }
  // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and so only
  // compiles in a void function. The caller's loop then simply runs zero times, with the failure
  // already recorded.
  EXPECT_FALSE(out.empty()) << "no " << kind << " rows";
  return out;
}

// Text that does not start with a number becomes 0, and Close holds a reference of 0 to exact
// equality unless slack is given.
double Num(const std::string& s) { return std::strtod(s.c_str(), nullptr); }
// Parsing stops at the first character that is not a digit, so "12.5" would give 12; only
// whole-number columns belong here.
int64_t Int(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }

// Relative agreement to 1e-9 (the reference has all digits of a double); a reference
// 0 must be met exactly, since every such figure is exact by its definition.
::testing::AssertionResult Close(double actual, const std::string& expectedText, double slack = 0.0) {
  const double expected = Num(expectedText);
  if (!std::isfinite(actual)) return ::testing::AssertionFailure() << actual << " is not finite";
  // The tolerance is relative plus an absolute slack: a reference of 200 allows 2e-7 + slack. At 0
  // the relative part vanishes, so slack alone decides whether a rounding residue is accepted.
  const double tolerance = expected == 0 ? slack : 1e-9 * std::fabs(expected) + slack;
  if (std::fabs(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got " << actual << ", expected " << expectedText;
}

// Each of actual against the row's fields from first on.
void ExpectAllClose(std::initializer_list<double> actual, const Row& r, size_t first) {
  // The order of the list must be the order of the columns, since only position links a figure to
  // its reference. The index moves on inside the check, which is why the failure message names i -
  // 1.
  size_t i = first;
  for (double v : actual) EXPECT_TRUE(Close(v, r[i++])) << "field " << i - 1;
}

// Rebuilds the row as text for SCOPED_TRACE, so that a failure shows which reference row it came
// from.
std::string Where(const Row& r) {
  std::string s;
  for (const std::string& f : r) s += f + " ";
  return s;
}

// In these rows field 1 is the compared rate and field 2 the target rate, the order in which the
// compute functions take them.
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
    // The direction is derived from the rates and has no column of its own: compared 0.25 with
    // target 0.40 passes on high rates, compared 0.33 with target 0.30 on low ones.
    EXPECT_EQ(c.passHigh, Num(r[2]) > Num(r[1]));
  }
}

TEST(RoleStatsReference, ChancesAtTheMinimumTrialsAreExact) {
  for (const Row& r : RowsOf("chances", 9)) {
    SCOPED_TRACE(Where(r));
    // The chances alone: ComputeRoleStats would also follow the sequential test exactly,
    // which for the rare rates takes seconds in a debug build.
    stats::RoleCriterion c;
    ASSERT_TRUE(stats::ComputeRoleCriterion(Num(r[1]), Num(r[2]), c));
    // t is taken with the target rate as the true rate and u with the compared rate, both at the
    // criterion's own minimum trials. Fields 3 to 5 belong to t, 6 to 8 to u.
    const stats::VerdictChances t = stats::ComputeVerdictChances(c, c.minTrials, Num(r[2]));
    const stats::VerdictChances u = stats::ComputeVerdictChances(c, c.minTrials, Num(r[1]));
    ExpectAllClose({t.pass, t.fail, t.between, u.pass, u.fail, u.between}, r, 3);
  }
}

TEST(RoleStatsReference, SequentialTestFigures) {
  for (const Row& r : RowsOf("sprt", 9)) {
    SCOPED_TRACE(Where(r));
    stats::SprtFigures f;
    ASSERT_TRUE(stats::ComputeSprt(Num(r[1]), Num(r[2]), f));
    ExpectAllClose({f.hitStep, f.missStep, f.upper, f.lower, f.expectedTrialsTarget, f.expectedTrialsCompared}, r, 3);
  }
}

// Any word other than pass and fail falls through to kContinue. The tally test therefore also
// compares VerdictName with the same field, which exposes a misspelt word in the table.
stats::SprtVerdict SprtVerdictNamed(const std::string& name) {
  return name == "pass" ? stats::SprtVerdict::kPass : name == "fail" ? stats::SprtVerdict::kFail : stats::SprtVerdict::kContinue;
}

stats::FixedRuleVerdict FixedRuleNamed(const std::string& name) {
  // As above, an unknown word ends in the last branch, kTooFew, and the comparison of the printed
  // name catches it.
  return name == "pass"      ? stats::FixedRuleVerdict::kPass
         : name == "fail"    ? stats::FixedRuleVerdict::kFail
         : name == "between" ? stats::FixedRuleVerdict::kBetween
                             : stats::FixedRuleVerdict::kTooFew;
}

TEST(RoleStatsReference, TallyFigures) {
  for (const Row& r : RowsOf("tally", 11)) {
    SCOPED_TRACE(Where(r));
    stats::RoleStats s;
    ASSERT_TRUE(stats::ComputeRoleStats(Num(r[1]), Num(r[2]), s));
    // A Tally is hits first, then trials; swapped fields would still compile.
    const stats::Tally t{Int(r[3]), Int(r[4])};
    stats::TallyFigures f;
    ASSERT_TRUE(stats::ComputeTally(s, t, f));
    // The sum of n steps carries the rounding of each step; near 0 only that is left.
    EXPECT_TRUE(Close(f.llr, r[5], 1e-13 * static_cast<double>(t.trials)));
    EXPECT_EQ(f.verdict, SprtVerdictNamed(r[6]));
    EXPECT_STREQ(stats::VerdictName(f.verdict), r[6].c_str());
    // The posterior follows from the summed llr, so it gets the same slack, which grows with the
    // trials: 2000 trials allow an extra 2e-10.
    EXPECT_TRUE(Close(f.posteriorTarget, r[7], 1e-13 * static_cast<double>(t.trials)));
    EXPECT_EQ(f.fixedRule, FixedRuleNamed(r[8]));
    EXPECT_STREQ(stats::VerdictName(f.fixedRule), r[8].c_str());
    // No slack for the remaining trials, so where the reference is 0 the result must be 0 exactly.
    EXPECT_TRUE(Close(f.remainingTrialsTarget, r[9]));
    EXPECT_TRUE(Close(f.remainingTrialsCompared, r[10]));
  }
}

TEST(RoleStatsReference, BinomialTailsKeepTheirDigits) {
  for (const Row& r : RowsOf("cdf", 6)) {
    SCOPED_TRACE(Where(r));
    // Both tails are held to a relative tolerance, so neither may be formed as 1 minus the other.
    // With a true upper tail of 1e-20, atMost rounds to 1 and the subtraction would give 0, which
    // fails.
    const stats::BinomialTails t = stats::BinomialCdf(Int(r[1]), Num(r[2]), Int(r[3]));
    ExpectAllClose({t.atMost, t.above}, r, 4);
  }
}

TEST(RoleStats, RatesThatDecideNothingGiveNoFigures) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Besides rates at or outside 0 and 1, equal rates and non-numbers, the last pairs are distinct
  // and inside the range, yet so small and close that the expected trials overflow a double.
  // IsDecidable has to refuse those too.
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
    // A marker that no successful call would leave behind, used to show that a refused call does
    // not write to its output.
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
  // The largest double below 1, so that 1 - p is still above 0 but as small as it can get.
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
      // Written as two comparisons so that NaN fails as well, since every ordered comparison with
      // NaN is false.
      for (double x : {v.pass, v.fail, v.between}) EXPECT_TRUE(x >= 0 && x <= 1) << x;
      EXPECT_NEAR(v.pass + v.fail + v.between, 1.0, 1e-12);
    }
    const stats::SprtFigures& f = s.sprt;
    for (double x : {f.hitStep, f.missStep, f.expectedTrialsTarget, f.expectedTrialsCompared}) {
      EXPECT_TRUE(std::isfinite(x)) << x;
    }
    // sprtExact.computed is not asked for here, so the endings have to hold valid, finite values
    // even when the exact run was left out.
    for (const stats::SprtEnding& e : {s.sprtExact.target, s.sprtExact.compared}) {
      for (double x : {e.pass, e.fail, e.undecided}) EXPECT_TRUE(x >= 0 && x <= 1) << x;
      EXPECT_TRUE(std::isfinite(e.expectedTrials));
    }
    // No options are passed, so the default levels apply and 0.05 is the bound expected of them.
    // design.found is not asked for, so the error fields must fit these bounds either way.
    for (double x : {s.design.errorTarget, s.design.errorCompared}) EXPECT_TRUE(x >= 0 && x <= 0.05) << x;
    // No trials at all, only misses, only hits and an even split: the first has nothing to divide
    // by, the next two drive the llr to its far ends.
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
  // One tally for each rule: hits not negative, hits not above trials, trials not negative, trials
  // not above the maximum.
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
  // Exactly 1, not merely close: each hit adds ln(0.40 / 0.25) = 0.47 to the llr, so at this many
  // hits the distance to 1 is far below what a double can show.
  EXPECT_EQ(f.posteriorTarget, 1.0);
  EXPECT_EQ(f.verdict, stats::SprtVerdict::kPass);
  EXPECT_EQ(f.fixedRule, stats::FixedRuleVerdict::kPass);
}

TEST(RoleStats, FixedRuleAtTheThresholdsAndWithOneLine) {
  // 40 % or more passes, 25 % or less fails, at 30 trials: 12/30 is exactly 40 %,
  // 15/60 exactly 25 %.
  stats::RoleCriterion two;
  ASSERT_TRUE(stats::ComputeRoleCriterion(0.25, 0.40, two));
  stats::RoleCriterion oneLow;  // only "30%以下なら合格"
  ASSERT_TRUE(stats::ComputeRoleCriterion(0.33, 0.30, oneLow));
  using V = stats::FixedRuleVerdict;
  // With two lines, 11/30 = 36.7 % and 8/30 = 26.7 % lie between them and 7/30 = 23.3 % fails.
  // With the one low line nothing lies between: 153/510 is exactly 30 % and passes, 154/510 fails.
  // Too few trials comes before any rate, so 29/29 and 0/509 get no verdict.
  const struct {
    const stats::RoleCriterion* c;
    stats::Tally t;
    V expected;
  } cases[] = {
      {&two, {12, 30}, V::kPass},     {&two, {11, 30}, V::kBetween}, {&two, {8, 30}, V::kBetween},
      {&two, {7, 30}, V::kFail},      {&two, {15, 60}, V::kFail},    {&two, {16, 60}, V::kBetween},
      {&two, {29, 29}, V::kTooFew},   {&two, {0, 0}, V::kTooFew},
      {&oneLow, {153, 510}, V::kPass}, {&oneLow, {154, 510}, V::kFail}, {&oneLow, {0, 509}, V::kTooFew},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.t.hits << "/" << c.t.trials);
    EXPECT_EQ(stats::JudgeByFixedRule(*c.c, c.t), c.expected);
  }
}

TEST(BinomialCdf, EdgesOfItsDomain) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Inside the domain the tails are 0 and 1 for k below 0, and 1 and 0 for k at or above n.
  // Outside it both are 0, which no real distribution gives because its tails sum to 1; callers
  // can tell a refusal by that. Rates of exactly 0 and 1 count as outside, as does n above
  // INT32_MAX.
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

namespace {

// Reads alpha, beta and, if the row goes on that far, the trial limit from consecutive fields
// starting at first. The prior keeps its default.
stats::StatsOptions OptionsOf(const Row& r, size_t first) {
  stats::StatsOptions o;
  o.alpha = Num(r[first]);
  o.beta = Num(r[first + 1]);
  if (r.size() > first + 2) o.maxTrials = Int(r[first + 2]);
  return o;
}

TEST(RoleStatsReference, ThePriorMovesThePosterior) {
  for (const Row& r : RowsOf("prior", 8)) {
    SCOPED_TRACE(Where(r));
    stats::StatsOptions o;
    o.prior = Num(r[3]);
    stats::RoleStats s;
    ASSERT_TRUE(stats::ComputeRoleStats(Num(r[1]), Num(r[2]), o, s));
    stats::TallyFigures f;
    // ComputeTally gets no options, so the prior has to travel inside s from the ComputeRoleStats
    // call.
    ASSERT_TRUE(stats::ComputeTally(s, {Int(r[4]), Int(r[5])}, f));
    EXPECT_TRUE(Close(f.posteriorTarget, r[6]));
    EXPECT_STREQ(stats::VerdictName(f.bayesVerdict), r[7].c_str());
  }
}

// The acceptance and rejection numbers of the NIST/SEMATECH e-Handbook's sequential plan
// (p1 = 0.01, p2 = 0.10, alpha = 0.05, beta = 0.10), per trial, from Wald's bounds: the
// compared rate is p1, the target rate p2, and the handbook's "reject" is our pass.
TEST(RoleStatsReference, TheHandbooksSequentialPlan) {
  stats::SprtFigures f;
  ASSERT_TRUE(stats::ComputeSprt(0.01, 0.10, 0.05, 0.10, f));
  for (const Row& r : RowsOf("nist", 4)) {
    SCOPED_TRACE(Where(r));
    const int64_t n = Int(r[1]);
    int64_t lo = 0, hi = 0;
    // lo to hi are the hit counts that keep the test going after n trials, so lo - 1 is the
    // acceptance number and hi + 1 the rejection number. An x means the number cannot occur. One
    // hit adds ln 10 = 2.30, short of the upper bound ln 18 = 2.89, so at n = 1 rejecting would
    // take 2 hits and gives x, while at n = 2 it gives 2.
    stats::SprtContinueRange(f, n, lo, hi);
    EXPECT_EQ(lo - 1 < 0 ? "x" : std::to_string(lo - 1), r[2]);
    EXPECT_EQ(hi + 1 > n ? "x" : std::to_string(hi + 1), r[3]);
  }
}

TEST(RoleStatsReference, ExactEndingsOfTheLimitedTest) {
  for (const Row& r : RowsOf("exact", 14)) {
    SCOPED_TRACE(Where(r));
    stats::RoleStats s;
    ASSERT_TRUE(stats::ComputeRoleStats(Num(r[1]), Num(r[2]), OptionsOf(r, 3), s));
    ASSERT_TRUE(s.sprtExact.computed);
    // A limit given in the options is used as it is; field 5 is both the input, through OptionsOf,
    // and the expected value.
    EXPECT_EQ(s.sprtExact.maxTrials, Int(r[5]));
    const stats::SprtEnding& t = s.sprtExact.target;
    const stats::SprtEnding& c = s.sprtExact.compared;
    ExpectAllClose({t.pass, t.fail, t.undecided, t.expectedTrials, c.pass, c.fail, c.undecided, c.expectedTrials}, r,
                   6);
  }
  // Without a limit given, the limit is three times the criterion's trials.
  stats::RoleStats s;
  ASSERT_TRUE(stats::ComputeRoleStats(0.25, 0.40, s));
  EXPECT_EQ(s.sprtExact.maxTrials, 90);
}

TEST(RoleStatsReference, TheSmallestFixedRule) {
  for (const Row& r : RowsOf("design", 9)) {
    SCOPED_TRACE(Where(r));
    const stats::DesignedRule d = stats::ComputeDesign(Num(r[1]), Num(r[2]), Num(r[3]), Num(r[4]));
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.passHigh, Num(r[2]) > Num(r[1]));
    EXPECT_EQ(d.trials, Int(r[5]));
    // The cut only has a meaning together with passHigh: the rule passes at cut or more when that
    // is true, and at cut or fewer when it is false.
    EXPECT_EQ(d.cut, Int(r[6]));
    ExpectAllClose({d.errorTarget, d.errorCompared}, r, 7);
  }
}

TEST(RoleStatsReference, ChancesToPassAlongTheRate) {
  for (const Row& r : RowsOf("oc", 10)) {
    SCOPED_TRACE(Where(r));
    stats::RoleStats s;
    ASSERT_TRUE(stats::ComputeRoleStats(Num(r[1]), Num(r[2]), OptionsOf(r, 3), s));
    ASSERT_TRUE(s.design.found);
    // The true rate at which all three rules are judged; it need not be either of the two rates
    // the rules were built from.
    const double p = Num(r[6]);
    EXPECT_TRUE(Close(stats::FixedRulePassChance(s.criterion, s.criterion.minTrials, p), r[7]));
    EXPECT_TRUE(Close(stats::DesignPassChance(s.design, p), r[8]));
    // The ending is worked out again at p, with the bounds and the limit that s already holds, so
    // the pass chance belongs to the same limited test.
    EXPECT_TRUE(Close(stats::ComputeSprtEnding(s.sprt, p, s.sprtExact.maxTrials).pass, r[9]));
  }
}

// The criterion's largest trial counts: the exact parts are left out, at once, and what
// is left stays finite.
TEST(RoleStats, TheLargestCountsLeaveTheExactPartsOut) {
  for (double a : {0.05, 0.3, 0.4}) {
    double b = a;
    // A thousand steps of the last binary digit leave the rates only about 1e-14 apart, close
    // enough to drive the criterion to its largest trial count while the pair still counts as
    // decidable.
    for (int i = 0; i < 1000; ++i) b = std::nextafter(b, 1.0);
    for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
      SCOPED_TRACE(testing::Message() << x << " " << y);
      stats::RoleStats s;
      ASSERT_TRUE(stats::ComputeRoleStats(x, y, s));
      EXPECT_EQ(s.criterion.minTrials, 2147483640);
      EXPECT_FALSE(s.sprtExact.computed);
      // The estimated work is reported even though the run was refused, and it is this estimate
      // that exceeds the limit.
      EXPECT_GT(s.sprtExact.work, stats::kSprtExactWork);
      EXPECT_FALSE(s.design.found);
      const std::string json = stats::FormatRoleStatsJson(s, nullptr);
      EXPECT_NE(json.find("\"sprtExact\":null,\"sprtExactSkipped\":\""), std::string::npos) << json;
      EXPECT_NE(json.find("\"design\":null"), std::string::npos) << json;
      // A double negative: it passes only when the search finds nothing, so the key maxTrials must
      // be absent from the whole text.
      EXPECT_NE(json.find("\"maxTrials\"") == std::string::npos, false);
      // These searches cover the whole text, keys and the skip reason included, so new wording
      // that contains "nan" or "inf" would fail here even with finite figures.
      EXPECT_EQ(json.find("nan"), std::string::npos);
      EXPECT_EQ(json.find("inf"), std::string::npos);
    }
  }
}

TEST(RoleStats, OptionsOutOfRangeGiveNoFigures) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double prior, alpha, beta;
    int64_t maxTrials;
  } cases[] = {
      {0.0, 0.05, 0.05, 0}, {1.0, 0.05, 0.05, 0}, {nan, 0.05, 0.05, 0}, {0.5, 0.0, 0.05, 0},
      {0.5, 0.5, 0.05, 0},  {0.5, 0.05, 0.5, 0},  {0.5, 0.05, -0.1, 0}, {0.5, nan, 0.05, 0},
      {0.5, 0.05, 0.05, -1}, {0.5, 0.05, 0.05, stats::kMaxSprtTrials + 1},
      {0.5, 9.9e-301, 0.05, 0}, {0.5, 0.05, 1e-320, 0}, {0.5, 4.9e-324, 4.9e-324, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prior << " " << c.alpha << " " << c.beta << " " << c.maxTrials);
    // Filled by position, so this depends on the member order prior, alpha, beta, maxTrials;
    // swapping two of the doubles would still compile.
    const stats::StatsOptions o{c.prior, c.alpha, c.beta, c.maxTrials};
    EXPECT_FALSE(stats::IsValidOptions(o));
    stats::RoleStats s;
    s.criterion.minTrials = -7;
    // The rates are a pair that other tests compute without trouble, so the refusal can only come
    // from the options.
    EXPECT_FALSE(stats::ComputeRoleStats(0.25, 0.40, o, s));
    EXPECT_EQ(s.criterion.minTrials, -7);
  }
}

// At the least levels the designed rule still meets them and is the smallest: the
// trials and cuts here were checked with 40-digit binomial tails (one trial fewer meets
// the levels with no cut). The bounds of the sequential test stay finite.
TEST(RoleStats, TheLeastLevelsGiveTheSmallestRuleThatMeetsThem) {
  const double a = 0.386986301369863, b = 0.45742753623188404;  // サンプル機A
  const struct {
    double level;
    int64_t trials, cut;
  } cases[] = {{1e-300, 269185, 113581}, {1e-250, 224063, 94542}, {1e-227, 203304, 85783}};
  for (const auto& c : cases) {
    for (bool high : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.level << (high ? " b > a" : " b < a"));
      // With equal levels, exchanging the rates mirrors the rule: the same trials and the same
      // dividing line, with the two sides trading places. Passing at 113581 or more becomes
      // passing at 113580 or fewer.
      const stats::DesignedRule d = high ? stats::ComputeDesign(a, b, c.level, c.level)
                                         : stats::ComputeDesign(b, a, c.level, c.level);
      ASSERT_TRUE(d.found);
      EXPECT_EQ(d.trials, c.trials);
      EXPECT_EQ(d.cut, high ? c.cut : c.cut - 1);  // passing at cut or more, or at cut - 1 or fewer
      EXPECT_LE(d.errorTarget, c.level);
      EXPECT_LE(d.errorCompared, c.level);
      // The lower limit proves that the tail was really computed: an error that had underflowed to
      // 0 would satisfy the two checks above.
      EXPECT_GT(d.errorCompared, c.level / 2);
    }
  }
  stats::StatsOptions o;
  o.alpha = o.beta = stats::kLeastLevel;
  stats::RoleStats s;
  ASSERT_TRUE(stats::ComputeRoleStats(a, b, o, s));
  // The upper bound is ln((1 - beta) / alpha). At 1e-300 the numerator rounds to 1, leaving
  // ln(1e300), and the lower bound is its mirror image.
  EXPECT_NEAR(s.sprt.upper, 690.77552789821368, 1e-9);  // 300 ln 10
  EXPECT_NEAR(s.sprt.lower, -690.77552789821368, 1e-9);
  EXPECT_TRUE(std::isfinite(s.sprt.expectedTrialsTarget) && s.sprt.expectedTrialsTarget > 0);
}

// The figures of a limit of one trial and of a far limit, and the designed rule's
// error rates within its levels.
TEST(RoleStats, LimitsAndLevelsAtTheirEnds) {
  stats::StatsOptions o;
  o.maxTrials = stats::kMaxSprtTrials;  // so long that the work is refused
  stats::RoleStats s;
  // The largest limit is still a valid option, so the call succeeds and only the exact part is
  // left out. The same s is used again below, where computed has to turn true.
  ASSERT_TRUE(stats::ComputeRoleStats(0.25, 0.40, o, s));
  EXPECT_FALSE(s.sprtExact.computed);
  o.maxTrials = 100000;  // long enough that every run has ended
  ASSERT_TRUE(stats::ComputeRoleStats(0.25, 0.40, o, s));
  ASSERT_TRUE(s.sprtExact.computed);
  // Compared with 0 exactly, so the chance of still being undecided must have vanished entirely
  // and not just become small.
  EXPECT_EQ(s.sprtExact.target.undecided, 0.0);
  EXPECT_NEAR(s.sprtExact.target.pass + s.sprtExact.target.fail, 1.0, 1e-12);
  for (double level : {1e-6, 0.01, 0.2, 0.49}) {
    SCOPED_TRACE(level);
    const stats::DesignedRule d = stats::ComputeDesign(0.25, 0.40, level, level);
    ASSERT_TRUE(d.found);
    EXPECT_LE(d.errorTarget, level);
    EXPECT_LE(d.errorCompared, level);
    // One trial fewer does not do with any cut.
    const int64_t n = d.trials - 1;
    bool fewerDo = false;
    // Tries every cut from 0 to n. The n > 0 condition skips the search when the rule already
    // needs just one trial.
    for (int64_t c = 0; c <= n && n > 0; ++c) {
      // A rule passing at c or more fails the target rate with the chance of c - 1 hits or fewer,
      // and passes the compared rate with the chance of more than c - 1. At c = 0 this asks for k
      // = -1, which BinomialCdf answers with 0 and 1.
      fewerDo |= stats::BinomialCdf(n, 0.40, c - 1).atMost <= level && stats::BinomialCdf(n, 0.25, c - 1).above <= level;
    }
    EXPECT_FALSE(fewerDo);
  }
}

}  // namespace
