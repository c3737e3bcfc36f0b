#include "stats/role_stats.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "stats/numerics.h"

namespace stats {

namespace {

// A double as a 32-bit integer, truncated toward zero and held within [lo, hi];
// a NaN counts as lo. Converting an out-of-range double to int is undefined.
int32_t TruncateClamped(double v, int32_t lo, int32_t hi) {
  if (!(v > lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int32_t>(v);
}

// Floor and ceiling of v / 100 for any int64 v.
int64_t FloorDiv100(int64_t v) { return v >= 0 ? v / 100 : -((-v + 99) / 100); }
int64_t CeilDiv100(int64_t v) { return -FloorDiv100(-v); }

// The least divergence between two rates that keeps every expected trial count (at most
// ln(19) / divergence from any point between the bounds) far inside the double range.
constexpr double kLeastDivergence = 1e-300;

// Wald's expected further trials from sum s (strictly between the bounds) when the
// per-trial drift is drift and theta is the root of E[e^(theta step)] = 1 under that
// rate: -1 under the target rate, +1 under the compared one.
double WaldRemaining(const SprtFigures& f, double s, double theta, double drift) {
  const double eU = std::exp(theta * (f.upper - s)), eL = std::exp(theta * (f.lower - s));
  const double pUpper = (1 - eL) / (eU - eL);
  const double r = (pUpper * (f.upper - s) + (1 - pUpper) * (f.lower - s)) / drift;
  return r > 0 ? r : 0.0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The report's criterion

bool ComputeRoleCriterion(double a, double b, RoleCriterion& out) {
  // An infinite rate (a sub-role line with a zero denominator) gives no usable
  // criterion, the same as a NaN.
  if (a == b || !std::isfinite(a) || !std::isfinite(b)) return false;
  RoleCriterion c;
  c.passHigh = b > a;
  const double hi = c.passHigh ? b : a;
  const double lo = c.passHigh ? a : b;
  const double d = hi - lo;
  const double nHi = 2.0736 * hi * (1 - hi) / d / d;
  const double nLo = 2.0736 * lo * (1 - lo) / d / d;
  const double trials = nHi > nLo ? nHi : nLo;
  // Rates far outside 0..1 only come from hand-made presets; the percentages are held
  // inside 32 bits so that formatting them stays defined.
  c.hiPct = TruncateClamped(5.0 * std::floor(20.0 * hi), -2000000000, 2000000000);
  c.loPct = TruncateClamped(5.0 * std::ceil(20.0 * lo), -2000000000, 2000000000);
  c.upperLine = c.passHigh || c.hiPct > c.loPct;
  c.lowerLine = !c.passHigh || c.hiPct > c.loPct;
  // The next multiple of 10 above the trial count. Counts beyond 32 bits (rates a
  // hair apart) are held at 2147483639, which shows as 2147483640.
  const int32_t n = TruncateClamped(trials, INT32_MIN, 2147483639);
  c.minTrials = (n / 10 + 1) * 10;
  out = c;
  return true;
}

// ---------------------------------------------------------------------------
// Binomial tails

BinomialTails BinomialCdf(int64_t n, double p, int64_t k) {
  if (n < 0 || n > INT32_MAX || !(p > 0 && p < 1)) return {};
  if (k < 0) return {0.0, 1.0};
  if (k >= n) return {1.0, 0.0};
  const double nd = static_cast<double>(n), kd = static_cast<double>(k), q = 1 - p;
  // The tail away from the bulk is summed; the other is its complement, which is then
  // at least about one half and keeps its digits.
  BinomialTails t;
  if (p * (nd + 3) < kd + 2) {
    // P(X > k) = I_p(k + 1, n - k)
    t.above = BinomialTerm(nd, kd + 1, p, q) * q * BetaContinuedFraction(kd + 1, nd - kd, p);
    t.atMost = 1 - t.above;
  } else {
    // P(X <= k) = I_q(n - k, k + 1). The fraction depends on 1 - q, which for p below
    // one half is p only to within the rounding of q: with a small mean (most of the
    // tail in a few terms) that costs digits, so short tails are summed term by term.
    if (p >= 0.5 || !SumLowerTail(nd, kd, p, q, 16384, t.atMost)) {
      t.atMost = BinomialTerm(nd, kd, p, q) * p * BetaContinuedFraction(nd - kd, kd + 1, q);
    }
    t.above = 1 - t.atMost;
  }
  return t;
}

// ---------------------------------------------------------------------------
// The figures of a rate pair

bool IsDecidable(double a, double b) {
  if (!(a > 0 && a < 1 && b > 0 && b < 1 && a != b)) return false;
  // Tiny rates a hair apart: the divergences underflow, and the expected trials with them.
  return Divergence(b, a) >= kLeastDivergence && Divergence(a, b) >= kLeastDivergence;
}

VerdictChances ComputeVerdictChances(const RoleCriterion& c, int64_t n, double p) {
  // "hiPct% or more": k >= kHi; "loPct% or less": k <= kLo.
  const int64_t kHi = CeilDiv100(int64_t{c.hiPct} * n);
  const int64_t kLo = FloorDiv100(int64_t{c.loPct} * n);
  const BinomialTails belowHi = BinomialCdf(n, p, kHi - 1);  // .above = P(k >= kHi)
  const BinomialTails atLo = BinomialCdf(n, p, kLo);         // .atMost = P(k <= kLo)
  VerdictChances v;
  if (c.upperLine && c.lowerLine) {
    const double upper = belowHi.above, lower = atLo.atMost;
    v.pass = c.passHigh ? upper : lower;
    v.fail = c.passHigh ? lower : upper;
    // P(kLo < k < kHi), from whichever pair of tails is the smaller.
    const double between = belowHi.atMost <= atLo.above ? belowHi.atMost - atLo.atMost
                                                        : atLo.above - belowHi.above;
    v.between = between > 0 ? between : 0.0;
  } else if (c.upperLine) {
    v.pass = belowHi.above;
    v.fail = belowHi.atMost;
  } else {
    v.pass = atLo.atMost;
    v.fail = atLo.above;
  }
  return v;
}

bool IsValidOptions(const StatsOptions& o) {
  return o.prior > 0 && o.prior < 1 && o.alpha >= kLeastLevel && o.alpha < 0.5 && o.beta >= kLeastLevel && o.beta < 0.5 &&
         o.maxTrials >= 0 && o.maxTrials <= kMaxSprtTrials;
}

bool ComputeSprt(double a, double b, double alpha, double beta, SprtFigures& out) {
  if (!IsDecidable(a, b) || !(alpha >= kLeastLevel && alpha < 0.5 && beta >= kLeastLevel && beta < 0.5)) return false;
  SprtFigures f;
  f.hitStep = LogRatio(b, a, b - a);
  f.missStep = LogRatio(1 - b, 1 - a, a - b);
  f.upper = std::log((1 - beta) / alpha);
  f.lower = std::log(beta / (1 - alpha));
  // The drifts b hitStep + (1 - b) missStep and a hitStep + (1 - a) missStep are the
  // divergences between the two rates, taken in their stable form.
  f.expectedTrialsTarget = ((1 - beta) * f.upper + beta * f.lower) / Divergence(b, a);
  f.expectedTrialsCompared = (alpha * f.upper + (1 - alpha) * f.lower) / -Divergence(a, b);
  out = f;
  return true;
}

bool ComputeRoleStats(double a, double b, const StatsOptions& options, RoleStats& out) {
  RoleStats s;
  if (!IsValidOptions(options) || !IsDecidable(a, b) || !ComputeRoleCriterion(a, b, s.criterion) ||
      !ComputeSprt(a, b, options.alpha, options.beta, s.sprt)) {
    return false;
  }
  s.rateA = a;
  s.rateB = b;
  s.options = options;
  if (s.options.maxTrials == 0) s.options.maxTrials = 3 * int64_t{s.criterion.minTrials};
  s.target = ComputeVerdictChances(s.criterion, s.criterion.minTrials, b);
  s.compared = ComputeVerdictChances(s.criterion, s.criterion.minTrials, a);
  s.sprtExact.maxTrials = s.options.maxTrials;
  s.sprtExact.work = SprtExactWork(s.sprt, s.options.maxTrials);
  if (s.sprtExact.work <= kSprtExactWork) {
    s.sprtExact.target = ComputeSprtEnding(s.sprt, b, s.options.maxTrials);
    s.sprtExact.compared = ComputeSprtEnding(s.sprt, a, s.options.maxTrials);
    s.sprtExact.computed = true;
  }
  s.design = ComputeDesign(a, b, options.alpha, options.beta);
  out = s;
  return true;
}

// ---------------------------------------------------------------------------
// The designed rule

namespace {

// P(X = j), P(X <= j) and P(X > j) for X ~ Binomial(n, p), moved along n and j by their
// recurrences (a few operations a step) and set anew from the exact tails now and then,
// before the rounding of the recurrences adds up. Each figure carries a bound of its
// absolute error: a tail far out, smaller than the terms taken from it, loses its digits
// long before the next setting anew, and its bound says so.
struct TailTrack {
  static constexpr double kSetError = 1e-12;  // the exact tails' relative error
  static constexpr double kStep = 4 * DBL_EPSILON;  // what one step of a recurrence adds
  double p, q;
  double term = 0, atMost = 0, above = 1;
  double termError = 0;  // relative
  double atMostError = 0, aboveError = 0;  // absolute

  void Set(int64_t n, int64_t j) {
    termError = kSetError;
    if (j < 0) {
      term = 0, atMost = 0, above = 1;
      atMostError = aboveError = 0;
      return;
    }
    const BinomialTails t = BinomialCdf(n, p, j);
    atMost = t.atMost;
    above = t.above;
    term = j > n ? 0 : BinomialTerm(static_cast<double>(n), static_cast<double>(j), p, q);
    atMostError = kSetError * atMost;
    aboveError = kSetError * above;
  }
  // From n to n + 1 trials at the same j.
  void NextTrial(int64_t n, int64_t j) {
    if (j < 0) return;
    const double move = p * term;
    atMost = std::max(atMost - move, 0.0);
    above = std::min(above + move, 1.0);
    Moved(move, termError + kStep);
    term *= q * static_cast<double>(n + 1) / static_cast<double>(n + 1 - j);
    termError += kStep;
  }
  // The term at j + 1 for n trials, without moving.
  double TermAbove(int64_t n, int64_t j) const {
    if (j < 0) return std::exp(static_cast<double>(n) * std::log1p(-p));
    if (j >= n) return 0.0;
    return term * static_cast<double>(n - j) / static_cast<double>(j + 1) * (p / q);
  }
  double TermAboveError(int64_t j) const { return j < 0 ? kSetError : termError + kStep; }
  void NextCut(int64_t n, int64_t j) {
    termError = TermAboveError(j);
    term = TermAbove(n, j);
    atMost = std::min(atMost + term, 1.0);
    above = std::max(above - term, 0.0);
    Moved(term, termError);
  }
  // Both tails moved by amount, of relative error error.
  void Moved(double amount, double error) {
    atMostError += amount * error + kStep * atMost;
    aboveError += amount * error + kStep * above;
  }
};

// Whether value <= level, deciding from the exact figure when the tracked one (within
// its error bound) is too close to tell; exactUsed is set then.
template <typename Exact>
bool AtMostLevel(double tracked, double error, double level, Exact exact, bool& exactUsed) {
  if (std::fabs(tracked - level) > 1e-7 * level + 2 * error) return tracked <= level;
  exactUsed = true;
  return exact() <= level;
}

}  // namespace

DesignedRule ComputeDesign(double a, double b, double alpha, double beta) {
  DesignedRule d;
  if (!IsDecidable(a, b)) return d;
  d.passHigh = b > a;
  // j is the count where the verdict turns: b > a fails at j or fewer (cut j + 1), b < a
  // passes at j or fewer (cut j). It only grows with n, by at most one a trial.
  TailTrack tb{b, 1 - b}, ta{a, 1 - a};
  int64_t j = -1;
  int64_t lastSet = 0;
  tb.Set(0, j);
  ta.Set(0, j);
  // Set when a decision needed the exact tails: the tracked ones are set anew next.
  bool exactUsed = false;
  for (int64_t n = 1; n <= kMaxDesignTrials; ++n) {
    const int64_t sinceSet = n - lastSet;
    if ((sinceSet >= 64 && sinceSet * 16 >= n) || exactUsed) {
      exactUsed = false;
      tb.Set(n, j);
      ta.Set(n, j);
      lastSet = n;
    } else {
      tb.NextTrial(n - 1, j);
      ta.NextTrial(n - 1, j);
    }
    if (d.passHigh) {
      // The largest j with P_b(X <= j) <= beta.
      while (j + 1 < n && AtMostLevel(tb.atMost + tb.TermAbove(n, j),
                                      tb.atMostError + tb.TermAbove(n, j) * tb.TermAboveError(j), beta,
                                      [&] { return BinomialCdf(n, b, j + 1).atMost; }, exactUsed)) {
        tb.NextCut(n, j);
        ta.NextCut(n, j);
        ++j;
        if (j == 0) tb.Set(n, j), ta.Set(n, j);
      }
      if (!AtMostLevel(ta.above, ta.aboveError, alpha, [&] { return BinomialCdf(n, a, j).above; }, exactUsed)) {
        continue;
      }
      d.cut = j + 1;
      d.errorTarget = BinomialCdf(n, b, j).atMost;
      d.errorCompared = BinomialCdf(n, a, j).above;
      if (!(d.errorTarget <= beta && d.errorCompared <= alpha)) {
        // Beyond the error bounds (never seen): start anew from the exact tails.
        exactUsed = true;
        continue;
      }
    } else {
      // The smallest j with P_b(X > j) <= beta.
      if (j < 0) {
        tb.NextCut(n, j), ta.NextCut(n, j), ++j;
        tb.Set(n, j), ta.Set(n, j);
      }
      while (j < n && !AtMostLevel(tb.above, tb.aboveError, beta, [&] { return BinomialCdf(n, b, j).above; },
                                   exactUsed)) {
        tb.NextCut(n, j);
        ta.NextCut(n, j);
        ++j;
      }
      if (!AtMostLevel(ta.atMost, ta.atMostError, alpha, [&] { return BinomialCdf(n, a, j).atMost; }, exactUsed)) {
        continue;
      }
      d.cut = j;
      d.errorTarget = BinomialCdf(n, b, j).above;
      d.errorCompared = BinomialCdf(n, a, j).atMost;
      if (!(d.errorTarget <= beta && d.errorCompared <= alpha)) {
        exactUsed = true;  // as above
        continue;
      }
    }
    d.trials = n;
    d.found = true;
    return d;
  }
  return d;
}

// ---------------------------------------------------------------------------
// Chances to pass along the rate

double FixedRulePassChance(const RoleCriterion& c, int64_t n, double p) {
  if (p <= 0 || p >= 1) {
    const Tally t{p <= 0 ? 0 : n, n};
    return JudgeByFixedRule(c, t) == FixedRuleVerdict::kPass ? 1.0 : 0.0;
  }
  return ComputeVerdictChances(c, n, p).pass;
}

double DesignPassChance(const DesignedRule& d, double p) {
  if (!d.found) return 0.0;
  const int64_t n = d.trials;
  if (p <= 0 || p >= 1) {
    const int64_t k = p <= 0 ? 0 : n;
    return (d.passHigh ? k >= d.cut : k <= d.cut) ? 1.0 : 0.0;
  }
  const BinomialTails t = BinomialCdf(n, p, d.passHigh ? d.cut - 1 : d.cut);
  return d.passHigh ? t.above : t.atMost;
}

// ---------------------------------------------------------------------------
// A tally of judge plays

bool IsValidTally(const Tally& t) { return t.hits >= 0 && t.hits <= t.trials && t.trials <= kMaxTallyTrials; }

FixedRuleVerdict JudgeByFixedRule(const RoleCriterion& c, const Tally& t) {
  if (t.trials < c.minTrials) return FixedRuleVerdict::kTooFew;
  const bool atLeastHi = 100 * t.hits >= int64_t{c.hiPct} * t.trials;
  const bool atMostLo = 100 * t.hits <= int64_t{c.loPct} * t.trials;
  const FixedRuleVerdict upper = c.passHigh ? FixedRuleVerdict::kPass : FixedRuleVerdict::kFail;
  const FixedRuleVerdict lower = c.passHigh ? FixedRuleVerdict::kFail : FixedRuleVerdict::kPass;
  if (c.upperLine && c.lowerLine) return atLeastHi ? upper : atMostLo ? lower : FixedRuleVerdict::kBetween;
  if (c.upperLine) return atLeastHi ? upper : lower;
  return atMostLo ? lower : upper;
}

bool ComputeTally(const RoleStats& s, const Tally& t, TallyFigures& out) {
  if (!IsValidTally(t)) return false;
  TallyFigures f;
  const SprtFigures& sprt = s.sprt;
  f.llr = SprtSum(sprt, t.hits, t.trials);
  f.verdict = f.llr >= sprt.upper ? SprtVerdict::kPass : f.llr <= sprt.lower ? SprtVerdict::kFail : SprtVerdict::kContinue;
  // The prior's log-odds; exactly 0 for the even prior.
  const double prior = s.options.prior;
  const double priorOdds = prior == 0.5 ? 0.0 : std::log(prior) - std::log1p(-prior);
  f.posteriorTarget = 1 / (1 + std::exp(-(f.llr + priorOdds)));  // e^-x may overflow to +inf: 0
  f.bayesVerdict = f.posteriorTarget >= 0.95   ? SprtVerdict::kPass
                   : f.posteriorTarget <= 0.05 ? SprtVerdict::kFail
                                               : SprtVerdict::kContinue;
  f.fixedRule = JudgeByFixedRule(s.criterion, t);
  if (f.verdict == SprtVerdict::kContinue) {
    f.remainingTrialsTarget = WaldRemaining(sprt, f.llr, -1, Divergence(s.rateB, s.rateA));
    f.remainingTrialsCompared = WaldRemaining(sprt, f.llr, +1, -Divergence(s.rateA, s.rateB));
  }
  out = f;
  return true;
}

const char* VerdictName(SprtVerdict v) {
  switch (v) {
    case SprtVerdict::kPass: return "pass";
    case SprtVerdict::kFail: return "fail";
    case SprtVerdict::kContinue: break;
  }
  return "continue";
}

const char* VerdictName(FixedRuleVerdict v) {
  switch (v) {
    case FixedRuleVerdict::kPass: return "pass";
    case FixedRuleVerdict::kFail: return "fail";
    case FixedRuleVerdict::kBetween: return "between";
    case FixedRuleVerdict::kTooFew: break;
  }
  return "tooFew";
}

}  // namespace stats
