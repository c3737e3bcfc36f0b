// The sub-role statistics: every figure of a rate pair, as the web page recomputes them
// when an entry is chosen (the largest counts of the criterion: under 100 ms, with the
// exact parts left out), and the figures of one tally, as on every tap.
#include <benchmark/benchmark.h>

#include <cmath>

#include <string>

#include "chart/oc_chart.h"
#include "presets/memory_selector.h"
#include "presets/presets.h"
#include "report/role_stats.h"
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

namespace {

// Every figure of every entry of the sample preset.dat, as --stats prints them (the
// exact sequential endings and the designed rule included): the budget is 5 ms in all.
void BM_SamplePresetEveryEntry(benchmark::State& state) {
  presets::PresetStore store;
  presets::MemorySelector selector;
  if (presets::LoadPresets(store, selector, REELBO_SAMPLE_PRESETS, "") != nullptr) {
    state.SkipWithError("cannot read the sample preset.dat");
    return;
  }
  int entries = 0;
  for (auto _ : state) {
    entries = 0;
    for (int i = 0; i < selector.Count(); ++i) {
      stats::RoleStats s;
      if (report::ComputeChoiceRoleStats(selector.ItemData(i), {}, s) != report::EntryStatsResult::kOk) continue;
      std::string json = stats::FormatRoleStatsJson(s, nullptr);
      benchmark::DoNotOptimize(json);
      ++entries;
    }
  }
  state.counters["entries"] = entries;
  presets::FreePresets(store, selector);
}
BENCHMARK(BM_SamplePresetEveryEntry)->Unit(benchmark::kMillisecond);

// The parts alone for one sample entry (110 trials; the test limited to 330).
void BM_SprtExact(benchmark::State& state) {
  stats::SprtFigures f;
  stats::ComputeSprt(1 / 4.0 + 1 / 7.3, 1 / 3.2 + 1 / 6.9, f);
  for (auto _ : state) benchmark::DoNotOptimize(stats::ComputeSprtEnding(f, 1 / 3.2 + 1 / 6.9, 330));
}
BENCHMARK(BM_SprtExact)->Unit(benchmark::kMicrosecond);

void BM_Design(benchmark::State& state, double a, double b) {
  for (auto _ : state) benchmark::DoNotOptimize(stats::ComputeDesign(a, b, 0.05, 0.05));
}
BENCHMARK_CAPTURE(BM_Design, Sample, 1 / 4.0 + 1 / 7.3, 1 / 3.2 + 1 / 6.9)->Unit(benchmark::kMicrosecond);
// Beyond 10^6 trials: the whole search runs before it gives up.
BENCHMARK_CAPTURE(BM_Design, BeyondTheLimit, 0.4, Apart(0.4, 1000))->Unit(benchmark::kMillisecond);

// The most work the exact endings take on: rare rates whose band is narrow but whose
// limit is 12 million trials (1.2e8 steps, below the 1e9 that is refused).
void BM_SprtExactRare(benchmark::State& state) {
  stats::SprtFigures f;
  stats::ComputeSprt(1e-6, 2e-6, f);
  for (auto _ : state) benchmark::DoNotOptimize(stats::ComputeSprtEnding(f, 2e-6, 12441600));
}
BENCHMARK(BM_SprtExactRare)->Unit(benchmark::kMillisecond);

void BM_OcChart(benchmark::State& state) {
  stats::RoleStats s;
  stats::ComputeRoleStats(1 / 4.0 + 1 / 7.3, 1 / 3.2 + 1 / 6.9, s);
  std::string svg;
  for (auto _ : state) {
    chart::RenderOcChart(s, "サンプル機A設定6", svg);
    benchmark::DoNotOptimize(svg);
  }
  state.counters["bytes"] = static_cast<double>(svg.size());
}
BENCHMARK(BM_OcChart)->Unit(benchmark::kMillisecond);

// The slowest options --stats takes: the least levels (1e-300), where the band of the
// sequential test is widest, with the limit just within the exact figures' work bound
// (10467 trials of a band 4776.6 wide: 5e7 steps a rate), and the designed rule there.
void BM_RoleStatsAtTheWorkBound(benchmark::State& state) {
  stats::StatsOptions o;
  o.alpha = o.beta = stats::kLeastLevel;
  o.maxTrials = 10467;
  stats::RoleStats s;
  for (auto _ : state) {
    if (!stats::ComputeRoleStats(1 / 4.0 + 1 / 7.3, 1 / 3.2 + 1 / 6.9, o, s) || !s.sprtExact.computed) {
      state.SkipWithError("the exact figures were left out");
      return;
    }
    benchmark::DoNotOptimize(s);
  }
  state.counters["work"] = s.sprtExact.work;
}
BENCHMARK(BM_RoleStatsAtTheWorkBound)->Unit(benchmark::kMillisecond);

void BM_DesignAtTheLeastLevel(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        stats::ComputeDesign(1 / 4.0 + 1 / 7.3, 1 / 3.2 + 1 / 6.9, stats::kLeastLevel, stats::kLeastLevel));
  }
}
BENCHMARK(BM_DesignAtTheLeastLevel)->Unit(benchmark::kMillisecond);

}  // namespace
