// The six-setting estimate of the sample's first machine, as the page recomputes it on
// every count at the machine: three counted elements and two judge tallies (under 1 ms
// is the aim), and its JSON line.
#include <benchmark/benchmark.h>

#include <string>

#include "estimate/estimate.h"
#include "platform/file_io.h"
#include "presets/memory_selector.h"
#include "presets/presets.h"

namespace {

struct Loaded {
  presets::MemorySelector selector;
  presets::PresetMachine* machines = nullptr;
  bool ok = false;
  Loaded() {
    std::string bytes;
    ok = platform::ReadFileBytes(REELBO_SAMPLE_PRESETS, bytes) &&
         presets::ParsePresets(bytes, selector, "", machines) == nullptr && selector.Count() >= 5;
  }
  ~Loaded() {
    presets::FreeMachines(machines);
    for (int i = 0; i < selector.Count(); ++i) delete selector.ItemData(i);
  }
};

estimate::Input DayInput(const Loaded& loaded) {
  estimate::Input input;
  input.machine = loaded.machines;
  input.hasGames = true;
  input.games = 6000;
  const presets::MachineData& d = loaded.machines->data;
  for (size_t i = 0; i < d.elements.size(); ++i) input.counts.push_back({d.elements[i].label, i == 2 ? 950 : 20});
  // Entries 設定4 and 設定6 of the first machine (the selector lists 設定2..設定6).
  input.judges.push_back({loaded.selector.ItemData(2), loaded.selector.ItemText(2), 120, 300});
  input.judges.push_back({loaded.selector.ItemData(4), loaded.selector.ItemText(4), 40, 100});
  estimate::MakePrior(d, estimate::PatternShares(estimate::PriorPattern::kNormal), input.prior);
  input.hasPlayOn = true;
  input.playOn = 1000;
  return input;
}

void BM_Estimate(benchmark::State& state) {
  Loaded loaded;
  if (!loaded.ok) {
    state.SkipWithError("sample presets not loaded");
    return;
  }
  const estimate::Input input = DayInput(loaded);
  estimate::Estimate e;
  for (auto _ : state) {
    const std::string problem = estimate::Compute(input, e);
    benchmark::DoNotOptimize(e);
    if (!problem.empty()) state.SkipWithError(problem.c_str());
  }
}
BENCHMARK(BM_Estimate)->Unit(benchmark::kMicrosecond);

void BM_EstimateJson(benchmark::State& state) {
  Loaded loaded;
  if (!loaded.ok) {
    state.SkipWithError("sample presets not loaded");
    return;
  }
  const estimate::Input input = DayInput(loaded);
  for (auto _ : state) {
    estimate::Estimate e;
    estimate::Compute(input, e);
    std::string json = estimate::FormatJson(e, "M");
    benchmark::DoNotOptimize(json);
  }
}
BENCHMARK(BM_EstimateJson)->Unit(benchmark::kMicrosecond);

}  // namespace
