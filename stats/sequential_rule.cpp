// The sequential test as the player runs it: stopped at the first trial whose sum reaches
// a bound, undecided after a limit, and its exact endings by following the chances of
// the counts of appearances still between the bounds trial by trial.
#include <algorithm>
#include <cmath>
#include <vector>

#include "stats/role_stats.h"

namespace stats {

double SprtSum(const SprtFigures& f, int64_t hits, int64_t trials) {
  return static_cast<double>(hits) * f.hitStep + static_cast<double>(trials - hits) * f.missStep;
}

namespace {

// The least h in 0..n + 1 for which pred(h) holds, pred false then true along h; the
// search gallops from guess, so a good guess costs a few steps.
template <typename Pred>
int64_t FirstTrue(Pred pred, int64_t n, int64_t guess) {
  guess = std::clamp<int64_t>(guess, 0, n + 1);
  int64_t lo, hi;  // pred(lo) false (or lo = -1), pred(hi) true (or hi = n + 1)
  if (guess > n || pred(guess)) {
    hi = guess;
    for (int64_t step = 1;; step *= 2) {
      lo = hi - step;
      if (lo < 0) {
        lo = -1;
        break;
      }
      if (!pred(lo)) break;
      hi = lo;
    }
  } else {
    lo = guess;
    for (int64_t step = 1;; step *= 2) {
      hi = lo + step;
      if (hi > n) {
        hi = n + 1;
        break;
      }
      if (pred(hi)) break;
      lo = hi;
    }
  }
  while (hi - lo > 1) {
    const int64_t mid = lo + (hi - lo) / 2;
    (pred(mid) ? hi : lo) = mid;
  }
  return hi;
}

// The hits h that keep trials t going, from guesses near each end.
void ContinueRange(const SprtFigures& f, int64_t t, int64_t guessLo, int64_t guessHi, int64_t& lo, int64_t& hi) {
  if (f.hitStep > f.missStep) {  // the sum grows with the hits
    lo = FirstTrue([&](int64_t h) { return SprtSum(f, h, t) > f.lower; }, t, guessLo);
    hi = FirstTrue([&](int64_t h) { return SprtSum(f, h, t) >= f.upper; }, t, guessHi + 1) - 1;
  } else {
    lo = FirstTrue([&](int64_t h) { return SprtSum(f, h, t) < f.upper; }, t, guessLo);
    hi = FirstTrue([&](int64_t h) { return SprtSum(f, h, t) <= f.lower; }, t, guessHi + 1) - 1;
  }
}

// Where the band's ends lie after t trials, within rounding: the sum is t missStep +
// h (hitStep - missStep).
int64_t HitsAt(const SprtFigures& f, int64_t t, double bound) {
  const double h = (bound - static_cast<double>(t) * f.missStep) / (f.hitStep - f.missStep);
  if (!(h > 0)) return 0;
  return h < static_cast<double>(t) ? static_cast<int64_t>(h) : t;
}

}  // namespace

void SprtContinueRange(const SprtFigures& f, int64_t trials, int64_t& lo, int64_t& hi) {
  const bool rising = f.hitStep > f.missStep;
  const int64_t atLower = HitsAt(f, trials, f.lower), atUpper = HitsAt(f, trials, f.upper);
  ContinueRange(f, trials, rising ? atLower : atUpper, rising ? atUpper : atLower, lo, hi);
}

double SprtExactWork(const SprtFigures& f, int64_t maxTrials) {
  const double width = (f.upper - f.lower) / std::fabs(f.hitStep - f.missStep) + 1;
  return static_cast<double>(maxTrials) * width;
}

namespace {

// A sum of many positive terms without the rounding of each piling up (Neumaier).
struct CompensatedSum {
  double sum = 0, carry = 0;
  void Add(double x) {
    const double t = sum + x;
    carry += std::fabs(sum) >= std::fabs(x) ? (sum - t) + x : (x - t) + sum;
    sum = t;
  }
  double Value() const { return sum + carry; }
};

}  // namespace

SprtEnding ComputeSprtEnding(const SprtFigures& f, double p, int64_t maxTrials) {
  const double q = 1 - p;
  const bool rising = f.hitStep > f.missStep;
  // A count of hits below the band ends the test on one side, above it on the other.
  auto endsLow = [&](int64_t h, int64_t t) {
    const double sum = SprtSum(f, h, t);
    return rising ? sum <= f.lower : sum >= f.upper;
  };
  auto endsHigh = [&](int64_t h, int64_t t) {
    const double sum = SprtSum(f, h, t);
    return rising ? sum >= f.upper : sum <= f.lower;
  };
  CompensatedSum low, high, trials;
  // The chances of the runs still going after t trials, by their hits lo..hi (at most the
  // band's width, or t + 1), then a 0 for hi + 1.
  std::vector<double> alive{1.0, 0.0};
  int64_t lo = 0, hi = 0;
  double mass = 1.0;
  for (int64_t t = 1; t <= maxTrials && mass > 0; ++t) {
    trials.Add(mass);
    // After one more trial the hits lo..hi + 1 can be reached; the ends of that range
    // that leave the band end the test.
    auto reached = [&](int64_t h) {
      const size_t i = static_cast<size_t>(h - lo);
      return alive[i] * q + (i > 0 ? alive[i - 1] * p : 0.0);
    };
    int64_t newLo = lo, newHi = hi + 1;
    while (newLo <= newHi && endsLow(newLo, t)) low.Add(reached(newLo++));
    while (newHi >= newLo && endsHigh(newHi, t)) high.Add(reached(newHi--));
    if (newLo > newHi) {
      mass = 0;
      break;
    }
    // The rest, moved down to start at newLo: each value is read before its place is
    // written, and the one below it is carried.
    const size_t n = static_cast<size_t>(newHi - newLo + 1), shift = static_cast<size_t>(newLo - lo);
    if (alive.size() < n + 1) alive.resize(n + 1, 0.0);
    double carried = shift > 0 ? alive[shift - 1] : 0.0;
    mass = 0;
    for (size_t i = 0; i < n; ++i) {
      const double here = alive[i + shift];
      const double x = here * q + carried * p;
      carried = here;
      alive[i] = x;
      mass += x;
    }
    alive.resize(n + 1);
    alive[n] = 0.0;
    lo = newLo;
    hi = newHi;
  }
  SprtEnding e;
  (rising ? e.fail : e.pass) = low.Value();
  (rising ? e.pass : e.fail) = high.Value();
  // What is still going has reached the limit; every run added one to the expected
  // trials for each trial it was still going before.
  e.undecided = mass;
  e.expectedTrials = trials.Value() + 0.0;
  return e;
}

}  // namespace stats
