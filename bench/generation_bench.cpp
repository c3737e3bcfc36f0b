// Whole generations through report::GenerateReport: the Slomaga computation and its
// rendering, as the dialog runs them on every change of a control.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "report/generate.h"
#include "settings/settings.h"

namespace {

struct Inputs {
  int32_t add, high, low, credit, fixedMaxBet, maxBet;
};

// Times GenerateReport for s, as one keystroke in the dialog costs.
void Generate(benchmark::State& state, const settings::Settings& s) {
  const report::PresetSelection none;
  for (auto _ : state) {
    report::Generation made = report::GenerateReport(s, none);
    benchmark::DoNotOptimize(made.text.get());
    if (!made.text) state.SkipWithError("generation failed");
  }
}

settings::Settings SlomagaSettings(Inputs in) {
  settings::Settings s;
  s.bSlogai = 0;
  s.uAdd = in.add;
  s.uHigh = in.high;
  s.uLow = in.low;
  s.uCR = in.credit;
  s.bFixedMB = in.fixedMaxBet;
  s.uMaxBet = in.maxBet;
  return s;
}

void BM_Generation(benchmark::State& state, Inputs in) { Generate(state, SlomagaSettings(in)); }

// The dialog's defaults.
BENCHMARK_CAPTURE(BM_Generation, Default, Inputs{256, 100, 97, 30, 0, 11});
// The slowest computation the domain sweep (reelbo_sweep --top) finds.
BENCHMARK_CAPTURE(BM_Generation, Slowest, Inputs{998, 665, 664, 0, 1, 0});
// Subtract values one apart at 5 / 9 of the add value: the judge-point search creeps.
BENCHMARK_CAPTURE(BM_Generation, CreepingSearch_A995_T554_C553_J2_M8, Inputs{995, 554, 553, 2, 1, 8});
// Add values near 1000 with the two subtract values one apart near two thirds of it,
// MAX-BET fixed at a few plays: long runs of code-2 plays bring the full credit down to
// J (the slowest inputs before the candidates were counted in runs).
BENCHMARK_CAPTURE(BM_Generation, RunsOfTwos_A983_T655_C654_J2_M17, Inputs{983, 655, 654, 2, 1, 17});
BENCHMARK_CAPTURE(BM_Generation, Slow_A983_T655_C654_J39_M11, Inputs{983, 655, 654, 39, 1, 11});
BENCHMARK_CAPTURE(BM_Generation, Slow_A944_T629_C628_J10_M2, Inputs{944, 629, 628, 10, 1, 2});
// The longest keep prefix of phase 1 (9731 plays) and the longest cycle (250 plays).
BENCHMARK_CAPTURE(BM_Generation, LongKeepPrefix_A998_T665_C664_J0_M11,
                  Inputs{998, 665, 664, 0, 1, 11});
BENCHMARK_CAPTURE(BM_Generation, LongestCycle_A998_T334_C333_J0, Inputs{998, 334, 333, 0, 0, 11});
// Subtract values one apart in the middle of the range: the judge-point search needed
// thousands of passes before it started from its lower bound.
BENCHMARK_CAPTURE(BM_Generation, CloseValues_A947_T526_C525_J18_M17,
                  Inputs{947, 526, 525, 18, 1, 17});
// The window's top with a cycle of one play and MAX-BET fixed at 0: the tails are long
// repeats of that one play.
BENCHMARK_CAPTURE(BM_Generation, OnePlayCycle_A969_T646_C645_J2_M0, Inputs{969, 646, 645, 2, 1, 0});

// Every section of the Slomaga report at once: both BIG-end procedures, the widest window
// of other credit displays, the SS and morning procedures.
void BM_AllSections(benchmark::State& state, Inputs in) {
  settings::Settings s = SlomagaSettings(in);
  s.bResetOO = 0;
  s.bResetSS = 1;
  s.bMorning = 1;
  s.uRange = 50;
  Generate(state, s);
}
// Long runs of code-2 plays (RunsOfTwos above).
BENCHMARK_CAPTURE(BM_AllSections, RunsOfTwos, Inputs{983, 655, 654, 2, 1, 17})->Name("BM_AllSections");
// The slowest generation with every section on. It was found by a local search, not by
// sampling: starting from the slowest computations the domain sweep ranks, one input at a
// time was varied with the others held, timing whole generations. It lies on a narrow
// plateau (add value 977..998 with the target at floor(2A / 3) and the compared value one
// below, J 1..3, MAX-BET fixed at 0..4 plays; all within 2 % of each other) where the keep
// prefix is longest (about 12,000 plays) and the BET-button plays are few; random samples
// of the domain almost never land in that band.
BENCHMARK_CAPTURE(BM_AllSections, Slowest, Inputs{986, 657, 656, 1, 1, 1})->Name("BM_AllSectionsSlowest");
// The window's bottom with the longest keep prefix (25,200 plays) and MAX-BET fixed at 50
// plays: three step lines of the BIG-end procedures over that prefix.
BENCHMARK_CAPTURE(BM_AllSections, LongKeepPrefix, Inputs{998, 334, 333, 50, 1, 50})
    ->Name("BM_AllSections/LongKeepPrefix_A998_T334_C333_J50_M50");

// The Slogai table at its longest (999 plays). Subtract values 10 apart at add value 999
// list up to 30 payouts a row; 33 apart, up to 100; 519 apart, up to 1557 in a report of
// 3.7 MB, just inside the size up to which every row is listed. Add value 1 passes it:
// rows of over 100 payouts become ranges.
void BM_Slogai(benchmark::State& state, Inputs in) {
  settings::Settings s;
  s.bSlogai = 1;
  s.uMax = 999;
  s.bScope = 0;
  s.uAdd = in.add;
  s.uHigh = in.high;
  s.uLow = in.low;
  Generate(state, s);
}
BENCHMARK_CAPTURE(BM_Slogai, Default999Plays, Inputs{256, 100, 97, 0, 0, 0});
BENCHMARK_CAPTURE(BM_Slogai, LongRows_A999_T999_C989, Inputs{999, 999, 989, 0, 0, 0});
BENCHMARK_CAPTURE(BM_Slogai, LongestRows_A999_T999_C966, Inputs{999, 999, 966, 0, 0, 0});
BENCHMARK_CAPTURE(BM_Slogai, LargestListed_A999_T999_C480, Inputs{999, 999, 480, 0, 0, 0});
BENCHMARK_CAPTURE(BM_Slogai, RangeRows_A1_T999_C1, Inputs{1, 999, 1, 0, 0, 0});

// The largest listed table: add value 143, subtract values 777 and 571 at 605 plays list
// 4 MB, just under the size up to which every row is listed.
void BM_SlogaiLargest(benchmark::State& state) {
  settings::Settings s;
  s.bSlogai = 1;
  s.uMax = 605;
  s.bScope = 0;
  s.uAdd = 143;
  s.uHigh = 777;
  s.uLow = 571;
  const report::PresetSelection none;
  report::Generation once = report::GenerateReport(s, none);
  const int64_t bytes = once.text ? static_cast<int64_t>(std::strlen(once.text.get())) : 0;
  for (auto _ : state) {
    report::Generation made = report::GenerateReport(s, none);
    benchmark::DoNotOptimize(made.text.get());
    if (!made.text) state.SkipWithError("generation failed");
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_SlogaiLargest)->Name("Slogai/Largest");

// The limit to compare Slogai/Largest with: a copy of as many bytes into a buffer
// allocated afresh each time, as the generation's own text is.
void BM_MemcpyLargest(benchmark::State& state) {
  settings::Settings s;
  s.bSlogai = 1;
  s.uMax = 605;
  s.bScope = 0;
  s.uAdd = 143;
  s.uHigh = 777;
  s.uLow = 571;
  report::Generation made = report::GenerateReport(s, report::PresetSelection{});
  if (!made.text) {
    state.SkipWithError("generation failed");
    return;
  }
  const size_t bytes = std::strlen(made.text.get()) + 1;
  for (auto _ : state) {
    std::unique_ptr<char[]> copy(new char[bytes]);
    std::memcpy(copy.get(), made.text.get(), bytes);
    benchmark::DoNotOptimize(copy.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes));
}
BENCHMARK(BM_MemcpyLargest)->Name("Memcpy/Largest");

}  // namespace

BENCHMARK_MAIN();
