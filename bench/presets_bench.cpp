// Loading a preset file of a million entries (200,000 machines of five entries each),
// with the machines in sorted, reverse and shuffled order, and all of one name.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "presets/memory_selector.h"
#include "presets/presets.h"

namespace {

enum class Order { kSorted, kReverse, kShuffled, kOneName };

// The six-digit zero padding makes text order agree with numeric order, so the untouched numbers
// give machine names that are already sorted. Reversing or shuffling changes only the order of the
// lines, not their lengths. With kOneName the numbers merely count the lines.
std::string MillionEntries(Order order) {
  constexpr int kMachines = 200000;
  std::vector<int> numbers(kMachines);
  for (int i = 0; i < kMachines; ++i) numbers[static_cast<size_t>(i)] = i;
  if (order == Order::kReverse) std::reverse(numbers.begin(), numbers.end());
  // The generator is seeded with a constant, so with a given standard library each run parses the
  // same shuffled file and timings can be compared.
  if (order == Order::kShuffled) std::shuffle(numbers.begin(), numbers.end(), std::mt19937(20240611));
  std::string file;
  char line[64];
  for (int n : numbers) {
    if (order == Order::kOneName) std::snprintf(line, sizeof line, "Machine,256,1,2,3,4,5,6\r\n");
    else std::snprintf(line, sizeof line, "Machine %06d,256,1,2,3,4,5,6\r\n", n);
    file += line;
  }
  return file;
}

void BM_ParsePresets(benchmark::State& state, Order order) {
  const std::string file = MillionEntries(order);
  for (auto _ : state) {
    presets::MemorySelector selector;
    presets::PresetMachine* machines = nullptr;
    if (presets::ParsePresets(file, selector, "", machines) != nullptr) state.SkipWithError("not loaded");
    state.PauseTiming();  // the load alone; releasing it is not measured
    state.counters["entries"] = selector.Count();
    // The entries are deleted through the selector, so this must come before Reset. Selector and
    // machine list are new in each iteration, so without this cleanup every pass would leave a
    // million entries behind.
    for (int i = 0; i < selector.Count(); ++i) delete selector.ItemData(i);
    presets::FreeMachines(machines);
    selector.Reset();
    state.ResumeTiming();
  }
}

BENCHMARK_CAPTURE(BM_ParsePresets, Sorted, Order::kSorted)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParsePresets, Reverse, Order::kReverse)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParsePresets, Shuffled, Order::kShuffled)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ParsePresets, OneName, Order::kOneName)->Unit(benchmark::kMillisecond);

}  // namespace
