// The numerical pieces the statistics are built from (numerics.cpp); used by the files
// of stats/ only.
#pragma once

namespace stats {

// ln(n!) - ln(sqrt(2 pi n) (n/e)^n) for n >= 1.
double StirlingError(double n);

// x ln(x / mean) + mean - x, without the cancellation of the plain form near x = mean.
double Deviance(double x, double mean);

// P(X = x) for X ~ Binomial(n, p), q = 1 - p, 0 <= x <= n.
double BinomialTerm(double n, double x, double p, double q);

// The continued fraction of the regularised incomplete beta function I_x(a, b), without
// its leading factor.
double BetaContinuedFraction(double a, double b, double x);

// P(X <= k) summed term by term from k downward, for k below the bulk. False when
// maxTerms terms are not enough to reach the sum's last digit.
bool SumLowerTail(double n, double k, double p, double q, int maxTerms, double& sum);

// ln(x / y) for positive x and y, given d = x - y as exactly as the caller knows it.
double LogRatio(double x, double y, double d);

// ln(1 + u) - u for |u| <= 0.25.
double Log1pMinusX(double u);

// The Kullback-Leibler divergence x ln(x/y) + (1-x) ln((1-x)/(1-y)) for x != y in (0, 1).
double Divergence(double x, double y);

}  // namespace stats
