// How sure the judge sub-role check is: the report's criterion, the exact binomial
// chances of its verdicts, Wald's sequential test for the same two rates, and the
// figures of a tally of judge plays.
//
// Throughout, a is the sub-role rate on the failing side (the compared setting) and b
// the rate on the passing side (the target setting), each the chance that one trial
// shows the sub-role. Plain records and free functions; nothing is kept between calls.
#pragma once

#include <cstdint>
#include <string>

namespace stats {

// ---------------------------------------------------------------------------
// The report's criterion

// The criterion the report's sub-role section states for rates a and b.
struct RoleCriterion {
  bool passHigh = true;   // b > a: the upper line passes; otherwise the lower line does
  int32_t hiPct = 0;      // "hiPct%以上": the higher rate rounded down to a 5 % step
  int32_t loPct = 0;      // "loPct%以下": the lower rate rounded up to a 5 % step
  bool upperLine = false; // the report shows the "以上" line
  bool lowerLine = false; // the report shows the "以下" line
  int32_t minTrials = 0;  // "※最低%d回の試行を行う事": a multiple of 10, 10..2147483640
};

// Fills out with the criterion for failing rate a and passing rate b. Returns false,
// leaving out unchanged, when the report shows no criterion for them: a equals b, or
// either is NaN or infinite. Rates outside 0..1 still give a criterion (the report
// shows one), with the percentages held within 32 bits.
bool ComputeRoleCriterion(double a, double b, RoleCriterion& out);

// ---------------------------------------------------------------------------
// Binomial tails

// P(X <= k) and P(X > k) for X ~ Binomial(n, p), each to its own relative precision:
// neither is taken as one minus the other when that would lose digits.
struct BinomialTails {
  double atMost = 0.0;
  double above = 0.0;
};

// The tails at k for 0 <= n <= 2^31 - 1 and 0 < p < 1; k below 0 or above n gives the
// obvious 0 and 1. No normal approximation: the terms are formed in log space (the
// saddle-point form of the binomial term), and the smaller tail is the continued
// fraction of the incomplete beta function, or for a short tail the sum of its terms.
// Relative error about 1e-12; up to about 1e-10 for n in the billions with p below 0.05.
// Returns all zeros for n or p outside that range.
BinomialTails BinomialCdf(int64_t n, double p, int64_t k);

// ---------------------------------------------------------------------------
// The figures of a rate pair

// Whether rates a and b can be told apart by trials: both finite, strictly between 0
// and 1, and different (and not so tiny and close, around 1e-150 and below, that the
// expected trial counts would leave the double range). Every other pair (0, 1, equal,
// NaN, infinities, rates from a hand-made preset outside 0..1) is not decidable.
bool IsDecidable(double a, double b);

// Chances of the criterion's verdicts after criterion.minTrials trials; they sum to 1.
struct VerdictChances {
  double pass = 0.0;
  double fail = 0.0;
  double between = 0.0;  // neither line applies; 0 when the report shows one line
};

// The player's choices: the prior probability of the target setting and the error levels
// and the limit of the sequential test. The defaults give the figures of an even prior
// and alpha = beta = 0.05.
struct StatsOptions {
  double prior = 0.5;     // 0 < prior < 1
  double alpha = 0.05;    // the chance to pass a machine of the compared setting, kLeastLevel <= alpha < 0.5
  double beta = 0.05;     // the chance to fail a machine of the target setting, kLeastLevel <= beta < 0.5
  int64_t maxTrials = 0;  // the sequential test ends undecided after this many; 0: 3 x minTrials
};

// The least error level: the chances the figures compare with a level must stay normal
// doubles (above 2.2e-308), with room for the tails a little below the level; below it
// they would lose their digits, and ln((1 - beta) / alpha) would pass the double range.
constexpr double kLeastLevel = 1e-300;

// The largest limit of the sequential test (2^53: every count stays exact in a double).
constexpr int64_t kMaxSprtTrials = int64_t{1} << 53;

// Whether every option lies in its range (alpha and beta from kLeastLevel to below 0.5,
// maxTrials 0, or 1..kMaxSprtTrials).
bool IsValidOptions(const StatsOptions& o);

constexpr double kSprtAlpha = 0.05;
constexpr double kSprtBeta = 0.05;

// Wald's sequential probability ratio test with error levels alpha and beta.
struct SprtFigures {
  double hitStep = 0.0;    // ln(b / a), added for a trial that shows the sub-role
  double missStep = 0.0;   // ln((1 - b) / (1 - a)), added for one that does not
  double upper = 0.0;      // ln((1 - beta) / alpha): pass at or above
  double lower = 0.0;      // ln(beta / (1 - alpha)): fail at or below
  // Wald's approximations of the expected number of trials, without a limit, when the
  // rate is b and when it is a (the exact figures with the limit are SprtExact's).
  double expectedTrialsTarget = 0.0;
  double expectedTrialsCompared = 0.0;
};

// The endings of the sequential test with a limit, under one rate.
struct SprtEnding {
  double pass = 0.0;
  double fail = 0.0;
  double undecided = 0.0;       // still between the bounds after the limit
  double expectedTrials = 0.0;  // the trials of a stopped test, the limit for an undecided one
};

// The exact endings under rate b and rate a, by dynamic programming over the trials that
// have not yet ended. Not computed (computed false) when the work, the limit times the
// width of the band of hits that keeps the sum between the bounds, passes kSprtExactWork:
// about 5e7 steps for each rate, some 0.1 s in an optimised build and under a second
// without optimisation, so that any options give their figures at once.
struct SprtExact {
  bool computed = false;
  int64_t maxTrials = 0;
  SprtEnding target;    // rate b
  SprtEnding compared;  // rate a
  double work = 0.0;    // the limit times the band's width
};

constexpr double kSprtExactWork = 5e7;

// The smallest fixed rule that meets the error levels: after trials trials it passes at
// cut or more appearances when b > a (passHigh), at cut or fewer when b < a.
struct DesignedRule {
  bool found = false;  // false when no count up to kMaxDesignTrials meets the levels
  bool passHigh = true;
  int64_t trials = 0;
  int64_t cut = 0;
  double errorTarget = 0.0;    // the chance that it fails a machine of rate b
  double errorCompared = 0.0;  // the chance that it passes a machine of rate a
};

constexpr int64_t kMaxDesignTrials = 1000000;

struct RoleStats {
  double rateA = 0.0;  // failing side (compared setting)
  double rateB = 0.0;  // passing side (target setting)
  StatsOptions options;  // as given, with maxTrials resolved
  RoleCriterion criterion;
  VerdictChances target;    // when the rate is b
  VerdictChances compared;  // when the rate is a
  SprtFigures sprt;
  SprtExact sprtExact;
  DesignedRule design;
};

// Fills out with every figure of rates a and b under options. Returns false, leaving out
// unchanged, when IsDecidable(a, b) or IsValidOptions(options) is false. All figures are
// finite. Takes well under 100 ms also for the largest trial count (where the exact
// sequential figures and the designed rule are left out).
bool ComputeRoleStats(double a, double b, const StatsOptions& options, RoleStats& out);
inline bool ComputeRoleStats(double a, double b, RoleStats& out) { return ComputeRoleStats(a, b, {}, out); }

// The verdict chances alone, for n trials (0..2^31 - 1) judged by criterion c with rate
// p (0 < p < 1); all zeros for n or p outside those ranges.
VerdictChances ComputeVerdictChances(const RoleCriterion& c, int64_t n, double p);

// The sequential test alone (error levels alpha and beta); the same precondition as
// ComputeRoleStats.
bool ComputeSprt(double a, double b, double alpha, double beta, SprtFigures& out);
inline bool ComputeSprt(double a, double b, SprtFigures& out) { return ComputeSprt(a, b, kSprtAlpha, kSprtBeta, out); }

// The test's sum after hits appearances in trials trials, as a tally computes it.
double SprtSum(const SprtFigures& f, int64_t hits, int64_t trials);

// The appearances after trials trials (0 <= trials <= kMaxSprtTrials) for which the sum
// stays strictly between the bounds: lo..hi, empty when lo > hi. Fewer appearances than lo
// end the test one way, more than hi the other (fail and pass when b > a).
void SprtContinueRange(const SprtFigures& f, int64_t trials, int64_t& lo, int64_t& hi);

// The limit times the width of that band: the work of the exact figures.
double SprtExactWork(const SprtFigures& f, int64_t maxTrials);

// The exact endings of the test with limit maxTrials (1..kMaxSprtTrials) when the rate is
// p (0 <= p <= 1), whatever the work.
SprtEnding ComputeSprtEnding(const SprtFigures& f, double p, int64_t maxTrials);

// The smallest fixed rule for decidable rates a and b and error levels alpha (for a) and
// beta (for b); found false beyond kMaxDesignTrials trials.
DesignedRule ComputeDesign(double a, double b, double alpha, double beta);

// The chance that the report's rule (judged after n trials) and the designed rule pass a
// machine of rate p, 0 <= p <= 1.
double FixedRulePassChance(const RoleCriterion& c, int64_t n, double p);
double DesignPassChance(const DesignedRule& d, double p);

// ---------------------------------------------------------------------------
// A tally of judge plays

// k appearances of the sub-role in n trials.
struct Tally {
  int64_t hits = 0;
  int64_t trials = 0;
};

// The largest count a tally may hold.
constexpr int64_t kMaxTallyTrials = 2147483647;

// Whether 0 <= hits <= trials <= kMaxTallyTrials.
bool IsValidTally(const Tally& t);

enum class SprtVerdict { kPass, kFail, kContinue };
enum class FixedRuleVerdict { kPass, kFail, kBetween, kTooFew };

// The fixed rule's verdict on a share of k in n: TooFew below c.minTrials trials,
// otherwise as the report's lines say (100 k >= hiPct n is "hiPct% or more", 100 k <=
// loPct n is "loPct% or less"; with one line shown, whatever it does not cover is the
// other verdict). Needs a valid tally.
FixedRuleVerdict JudgeByFixedRule(const RoleCriterion& c, const Tally& t);

struct TallyFigures {
  double llr = 0.0;  // hits * hitStep + misses * missStep
  SprtVerdict verdict = SprtVerdict::kContinue;  // llr against upper and lower
  // 1 / (1 + e^-(llr + ln(prior / (1 - prior)))), and what it says: pass at 0.95 or
  // more, fail at 0.05 or less, else continue.
  double posteriorTarget = 0.5;
  SprtVerdict bayesVerdict = SprtVerdict::kContinue;
  FixedRuleVerdict fixedRule = FixedRuleVerdict::kTooFew;
  // Wald's expected number of further trials from llr until the test decides, when
  // the rate is b and when it is a; 0 once it has decided.
  double remainingTrialsTarget = 0.0;
  double remainingTrialsCompared = 0.0;
};

// The figures of tally t under s, the figures of its rate pair from a successful
// ComputeRoleStats. Returns false, leaving out unchanged, when t is not valid. All
// figures are finite.
bool ComputeTally(const RoleStats& s, const Tally& t, TallyFigures& out);

// The names the JSON output uses: "pass", "fail", "continue"; "pass", "fail",
// "between", "tooFew".
const char* VerdictName(SprtVerdict v);
const char* VerdictName(FixedRuleVerdict v);

// ---------------------------------------------------------------------------
// JSON

// The figures s as one JSON object (ASCII, so also UTF-8), without a line end:
//   {"minTrials":30,"hiPct":40,"loPct":25,
//    "target":{"pass":..,"fail":..,"between":..},"compared":{...},
//    "sprt":{"hitStep":..,"missStep":..,"upper":..,"lower":..,
//            "expectedTrialsTarget":..,"expectedTrialsCompared":..},
//    "prior":..,
//    "sprtExact":{"maxTrials":M,"target":{"pass":..,"fail":..,"undecided":..,
//                 "expectedTrials":..},"compared":{...}}
//      (or "sprtExact":null,"sprtExactSkipped":"why" when it was not computed),
//    "design":{"trials":..,"cut":..,"errorTarget":..,"errorCompared":..} (or null)}
// and, when tally is given, a last member
//   "tally":{"hits":..,"trials":..,"llr":..,"verdict":"pass|fail|continue",
//            "posteriorTarget":..,"bayesVerdict":"pass|fail|continue",
//            "fixedRule":"pass|fail|between|tooFew"}.
// Numbers are written as by %.9g .. %.17g, the first that reads back as the same double
// (so 9 significant digits or all a double has; the C locale's decimal point, which the
// programs keep). Counts are whole numbers.
// Returns empty when tally is given but not valid.
std::string FormatRoleStatsJson(const RoleStats& s, const Tally* tally);

}  // namespace stats
