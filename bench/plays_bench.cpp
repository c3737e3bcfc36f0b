// The BIG-end procedures walked play by play (report::PlayWalk), as the guided mode of the
// page walks them ahead when it opens and as --plays prints them.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "report/generate.h"
#include "report/plays.h"
#include "settings/settings.h"

namespace {

// Computes the settings once, then times walking `plays` plays of each procedure.
void BM_WalkPlays(benchmark::State& state, int32_t add, int32_t high, int32_t low) {
  settings::Settings s;
  s.uAdd = add;
  s.uHigh = high;
  s.uLow = low;
  s.bResetOO = 0;
  engine::JudgeContext ctx;
  if (report::ComputeJudgeForSettings(s, report::PresetSelection{}, ctx) != 0) {
    state.SkipWithError("no procedure");
    return;
  }
  report::ProcedureSequence procedures[report::kMaxBigEndProcedures];
  const int count = report::BigEndProcedures(ctx, procedures);
  const int64_t plays = state.range(0);
  for (auto _ : state) {
    for (int p = 0; p < count; ++p) {
      report::PlayWalk walk;
      report::StartPlayWalk(ctx, procedures[p], walk);
      for (int64_t i = 0; i < plays; ++i) benchmark::DoNotOptimize(report::NextPlay(walk));
    }
  }
  state.SetItemsProcessed(state.iterations() * plays * count);
  engine::FreeResults(ctx);
}

BENCHMARK_CAPTURE(BM_WalkPlays, Default, 256, 100, 97)->Arg(300)->Arg(report::kMaxTestPlays);
// The slowest input of the domain: the guided mode walks a few hundred plays past its judge play.
BENCHMARK_CAPTURE(BM_WalkPlays, Slowest_A998_T665_C664, 998, 665, 664)->Arg(550)->Arg(report::kMaxTestPlays);

}  // namespace
