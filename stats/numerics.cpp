// The numerical pieces of the statistics: binomial terms in log space (Stirling's
// remainder and the deviance), the incomplete beta function's continued fraction, and
// logarithms of rate ratios that keep their digits.
#include "stats/numerics.h"

#include <cmath>

namespace stats {

namespace {
constexpr double kLn2Pi = 1.8378770664093456;
}  // namespace

// ---------------------------------------------------------------------------
// Binomial terms in log space (the saddle-point form: Stirling's remainder plus a
// deviance term, which keeps full precision for counts in the billions)

// ln(n!) - ln(sqrt(2 pi n) (n/e)^n) for n >= 1.
double StirlingError(double n) {
  static constexpr double kSmall[16] = {
      0.0,
      0.08106146679532726,   0.0413406959554093,    0.02767792568499834,  0.020790672103765093,
      0.016644691189821193,  0.013876128823070748,  0.01189670994589177,  0.010411265261972096,
      0.009255462182712733,  0.00833056343336287,   0.007573675487951841, 0.00694284010720953,
      0.006408994188004207,  0.0059513701127588475, 0.005554733551962801,
  };
  if (n <= 15) return kSmall[static_cast<int>(n)];
  // The Stirling series 1/12n - 1/360n^3 + 1/1260n^5 - 1/1680n^7 + 1/1188n^9; the
  // terms left out are below 1e-17 for the counts where each form is used.
  constexpr double s0 = 1.0 / 12, s1 = 1.0 / 360, s2 = 1.0 / 1260, s3 = 1.0 / 1680, s4 = 1.0 / 1188;
  const double nn = n * n;
  if (n > 500) return (s0 - s1 / nn) / n;
  if (n > 80) return (s0 - (s1 - s2 / nn) / nn) / n;
  if (n > 35) return (s0 - (s1 - (s2 - s3 / nn) / nn) / nn) / n;
  return (s0 - (s1 - (s2 - (s3 - s4 / nn) / nn) / nn) / nn) / n;
}

// x ln(x / mean) + mean - x, without the cancellation of the plain form near x = mean.
double Deviance(double x, double mean) {
  if (std::fabs(x - mean) < 0.1 * (x + mean)) {
    double v = (x - mean) / (x + mean);
    double s = (x - mean) * v;
    double ej = 2 * x * v;
    const double v2 = v * v;
    for (int j = 1; j < 1000; ++j) {
      ej *= v2;
      const double next = s + ej / (2 * j + 1);
      if (next == s) break;
      s = next;
    }
    return s;
  }
  return x * std::log(x / mean) + mean - x;
}

// P(X = x) for X ~ Binomial(n, p), q = 1 - p, 0 <= x <= n.
double BinomialTerm(double n, double x, double p, double q) {
  if (x == 0) return std::exp(n * std::log1p(-p));
  if (x == n) return std::exp(n * std::log(p));
  const double lc = StirlingError(n) - StirlingError(x) - StirlingError(n - x) - Deviance(x, n * p) -
                    Deviance(n - x, n * q);
  const double lf = kLn2Pi + std::log(x) + std::log1p(-x / n);
  return std::exp(lc - 0.5 * lf);
}

// The continued fraction of the regularised incomplete beta function I_x(a, b), without
// its leading factor (modified Lentz). Converges fast for x < (a + 1) / (a + b + 2);
// near that point it takes on the order of sqrt(a + b) steps.
double BetaContinuedFraction(double a, double b, double x) {
  constexpr double kTiny = 1e-300;
  auto guard = [](double v) { return std::fabs(v) < kTiny ? kTiny : v; };
  const double qab = a + b, qap = a + 1, qam = a - 1;
  double c = 1.0;
  double d = 1.0 / guard(1.0 - qab * x / qap);
  double h = d;
  for (double m = 1; m < 1e7; ++m) {
    const double m2 = 2 * m;
    double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = 1.0 / guard(1.0 + aa * d);
    c = guard(1.0 + aa / c);
    h *= d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = 1.0 / guard(1.0 + aa * d);
    c = guard(1.0 + aa / c);
    const double del = d * c;
    h *= del;
    if (std::fabs(del - 1.0) < 1e-16) break;
  }
  return h;
}

// P(X <= k) summed term by term from k downward, for k below the bulk, where the terms
// fall off. False when maxTerms terms are not enough to reach the sum's last digit.
bool SumLowerTail(double n, double k, double p, double q, int maxTerms, double& sum) {
  double term = BinomialTerm(n, k, p, q);
  const double ratio = q / p;
  sum = term;
  for (double j = k; j > 0 && term > sum * 1e-17; --j) {
    if (maxTerms-- == 0) return false;
    term *= j / (n - j + 1) * ratio;
    sum += term;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Logarithms of rate ratios

// ln(x / y) for positive x and y, given d = x - y as exactly as the caller knows it;
// stays precise when x and y are a hair apart and when their ratio would overflow.
double LogRatio(double x, double y, double d) {
  if (std::fabs(d) <= 0.5 * y) return std::log1p(d / y);
  const double r = x / y;
  if (std::isnormal(r) && std::isfinite(r)) return std::log(r);
  return std::log(x) - std::log(y);
}

// ln(1 + u) - u for |u| <= 0.25: -u^2 / (2 + u) + 2 (r^3/3 + r^5/5 + ...), r = u / (2 + u).
double Log1pMinusX(double u) {
  const double r = u / (2 + u), r2 = r * r;
  double term = r * r2, sum = 0.0;
  for (int k = 3; k < 60; k += 2) {
    const double next = sum + term / k;
    if (next == sum) break;
    sum = next;
    term *= r2;
  }
  return -u * u / (2 + u) + 2 * sum;
}

// The Kullback-Leibler divergence x ln(x/y) + (1-x) ln((1-x)/(1-y)) for x != y in
// (0, 1). For close rates the two terms nearly cancel; their first orders are summed
// by hand, d^2 / (y (1 - y)), and only the small remainders are added.
double Divergence(double x, double y) {
  const double d = x - y;
  const double u = d / y, v = -d / (1 - y);
  if (std::fabs(u) <= 0.25 && std::fabs(v) <= 0.25) {
    return d * d / (y * (1 - y)) + x * Log1pMinusX(u) + (1 - x) * Log1pMinusX(v);
  }
  return x * LogRatio(x, y, d) + (1 - x) * LogRatio(1 - x, 1 - y, -d);
}

}  // namespace stats
