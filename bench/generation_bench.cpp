// Whole generations through report::GenerateReport: the Slomaga computation and its
// rendering, as the dialog runs them on every change of a control.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "report/generate.h"
#include "settings/settings.h"

namespace {

struct Inputs {
  int32_t add, high, low, credit, fixedMaxBet, maxBet;
};

void BM_Generation(benchmark::State& state, Inputs in) {
  settings::Settings s;
  s.bSlogai = 0;
  s.uAdd = in.add;
  s.uHigh = in.high;
  s.uLow = in.low;
  s.uCR = in.credit;
  s.bFixedMB = in.fixedMaxBet;
  s.uMaxBet = in.maxBet;
  const report::PresetSelection none;
  for (auto _ : state) {
    int code = 0;
    report::ReportText text = report::GenerateReport(s, none, code);
    benchmark::DoNotOptimize(text.get());
    if (code != 0) state.SkipWithError("generation failed");
  }
}

// The dialog's defaults.
BENCHMARK_CAPTURE(BM_Generation, Default, Inputs{256, 100, 97, 30, 0, 11});
// The slowest inputs the domain sweep (reelbo_sweep) found.
BENCHMARK_CAPTURE(BM_Generation, LongKeepPrefix_A980_T653_C652_J0_M11,
                  Inputs{980, 653, 652, 0, 1, 11});
BENCHMARK_CAPTURE(BM_Generation, LongestCycle_A998_T334_C333_J0, Inputs{998, 334, 333, 0, 0, 11});
BENCHMARK_CAPTURE(BM_Generation, CloseValues_A947_T526_C525_J18_M17,
                  Inputs{947, 526, 525, 18, 1, 17});

}  // namespace

BENCHMARK_MAIN();
