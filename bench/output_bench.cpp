// The command line's UTF-8 output of the largest listed Slogai table (3.95 MB): the
// conversion from Shift-JIS, beside a copy of as many bytes as the limit it can approach.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/text.h"
#include "report/generate.h"
#include "settings/settings.h"

namespace {

// bSlogai=1 uAdd=143 uHigh=777 uLow=571 uMax=605 bScope=0: just under the size up to
// which every payout of a row is listed.
std::string LargestTable() {
  settings::Settings s;
  s.bSlogai = 1;
  s.bScope = 0;
  s.uAdd = 143;
  s.uHigh = 777;
  s.uLow = 571;
  s.uMax = 605;
  report::Generation made = report::GenerateReport(s, {});
  return made.text ? std::string(made.text.get()) : std::string();
}

void BM_Utf8Output(benchmark::State& state) {
  const std::string table = LargestTable();
  if (table.empty()) state.SkipWithError("generation failed");
  std::string out;
  for (auto _ : state) {
    out.clear();
    platform::AppendCp932AsUtf8(table, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_Utf8Output)->Name("Utf8Output/Largest")->Unit(benchmark::kMicrosecond);

void BM_CopyOutput(benchmark::State& state) {
  const std::string table = LargestTable();
  std::string out(table.size(), '\0');
  for (auto _ : state) {
    std::memcpy(out.data(), table.data(), table.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(table.size()));
}
BENCHMARK(BM_CopyOutput)->Name("Memcpy/LargestOutput")->Unit(benchmark::kMicrosecond);

}  // namespace
