// The chart alone, from a computed context, for the inputs with the longest lines: the
// longest keep prefix, the latest judge play at J, the longest cycle, and the longest
// Slogai table. Both BIG-end variants are drawn.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "chart/chart.h"

namespace {

void BM_Chart(benchmark::State& state, int32_t method, int32_t add, int32_t high, int32_t low,
              int32_t credit, int32_t maxBet) {
  const settings::Settings s{.bSlogai = method == engine::MethodSlogai, .uMax = 999, .uCR = credit,
                             .bResetOO = 0, .bFixedMB = maxBet >= 0, .uMaxBet = maxBet,
                             .uAdd = add, .uHigh = high, .uLow = low};
  engine::JudgeContext ctx;
  if (report::ComputeJudgeForSettings(s, {}, ctx) != 0) {
    state.SkipWithError("computation failed");
    return;
  }
  std::string svg;
  for (auto _ : state) {
    chart::RenderChart(ctx, svg);
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["bytes"] = static_cast<double>(svg.size());
  engine::FreeResults(ctx);
}

BENCHMARK_CAPTURE(BM_Chart, Default, engine::MethodSlomaga, 256, 100, 97, 30, -1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Chart, LongKeepPrefix_A998_T665_C664_J0_M11, engine::MethodSlomaga, 998, 665,
                  664, 0, 11)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Chart, LatestJudgePlay_A999_T666_C665_J0_M11, engine::MethodSlomaga, 999, 666,
                  665, 0, 11)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Chart, Slowest_A983_T655_C654_J2_M17, engine::MethodSlomaga, 983, 655, 654, 2,
                  17)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Chart, LongCycle_A995_T333_C332_J0, engine::MethodSlomaga, 995, 333, 332, 0, -1)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Chart, Slogai999_A256_T100_C90, engine::MethodSlogai, 256, 100, 90, 30, -1)
    ->Unit(benchmark::kMicrosecond);

// The whole road the web page takes on a change: settings in, computation, chart out
// (both variants, for the latest judge play at a judge CR the dialog allows).
void BM_GenerateChart(benchmark::State& state) {
  const settings::Settings s{.uCR = 1, .bResetOO = 0, .bFixedMB = 1, .uMaxBet = 11, .uAdd = 999,
                             .uHigh = 666, .uLow = 665};
  std::string svg;
  for (auto _ : state) {
    if (chart::GenerateChart(s, {}, svg) != 0) state.SkipWithError("no chart");
    benchmark::DoNotOptimize(svg.data());
  }
  state.counters["bytes"] = static_cast<double>(svg.size());
}
BENCHMARK(BM_GenerateChart)->Unit(benchmark::kMicrosecond);

}  // namespace
