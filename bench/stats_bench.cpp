// The sub-role statistics: every figure of a rate pair, as the web page recomputes them
// when an entry is chosen, and the figures of one tally, as on every tap.
#include <benchmark/benchmark.h>

#include <cmath>

#include "stats/role_stats.h"

namespace {

// b lies 1000 doubles above (or below) a: the criterion asks for its largest count,
// 2147483640 trials, with its threshold at the mean, where the tails take longest.
double Apart(double a, int steps) {
  double b = a;
  for (int i = 0; i < steps; ++i) b = std::nextafter(b, steps > 0 ? 2.0 : -1.0);
  return b;
}

void BM_RoleStats(benchmark::State& state, double a, double b) {
  stats::RoleStats s;
  for (auto _ : state) {
    bool ok = stats::ComputeRoleStats(a, b, s);
    benchmark::DoNotOptimize(s);
    if (!ok) state.SkipWithError("not decidable");
  }
  state.counters["minTrials"] = s.criterion.minTrials;
}

// The slowest of the largest counts over rates 0.05 .. 0.95.
BENCHMARK_CAPTURE(BM_RoleStats, LargestCount_0_4, 0.4, Apart(0.4, 1000))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RoleStats, LargestCount_0_3_Low, Apart(0.3, 1000), 0.3)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_RoleStats, LargestCount_0_05, 0.05, Apart(0.05, 1000))->Unit(benchmark::kMicrosecond);
// A sample preset's rates: 110 trials.
BENCHMARK_CAPTURE(BM_RoleStats, Sample, 1 / 4.0 + 1 / 7.3, 1 / 3.2 + 1 / 6.9)->Unit(benchmark::kMicrosecond);

void BM_Tally(benchmark::State& state) {
  stats::RoleStats s;
  stats::ComputeRoleStats(0.25, 0.40, s);
  stats::TallyFigures f;
  for (auto _ : state) {
    stats::ComputeTally(s, {12, 30}, f);
    benchmark::DoNotOptimize(f);
  }
}
BENCHMARK(BM_Tally);

}  // namespace
