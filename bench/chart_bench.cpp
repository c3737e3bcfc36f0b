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

}  // namespace
