// The records file at its 64 MiB bound: reading minimal records (the reader's own cost per
// byte), a file nested to the bound's depth (refused after one pass), and the merge and
// the writing of the records read.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "records/records.h"

namespace {

constexpr size_t kBound = size_t{64} << 20;

// Minimal records (a tally of a few marks, every 16th of them a copy of the one before
// with one mark more, its older state) up to the bound.
std::string MinimalRecords() {
  std::string file = R"({"format":"reelbo-records","version":2,"ini":null,"presetFile":null,"records":[)";
  char record[256];
  for (unsigned i = 0;; ++i) {
    const unsigned id = i % 16 == 15 ? i - 1 : i;
    const char* tally = i % 16 == 15 ? "0110" : "011";
    const int n = std::snprintf(record, sizeof record,
                                R"(%s{"id":"%x","created":"2026-12-20T10:00:00.000Z","name":"","entry":null,)"
                                R"("manual":null,"method":"slomaga","variant":null,"readings":[],"tally":"%s"})",
                                i == 0 ? "" : ",", id, tally);
    if (file.size() + static_cast<size_t>(n) + 2 > kBound) break;
    file.append(record, static_cast<size_t>(n));
  }
  return file + "]}";
}

void BM_ReadMinimalRecords(benchmark::State& state) {
  const std::string file = MinimalRecords();
  size_t count = 0;
  for (auto _ : state) {
    records::RecordsFile read;
    if (records::ReadFile(file, read).problem != records::Problem::kNone) state.SkipWithError("refused");
    count = read.records.size();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
  state.counters["records"] = static_cast<double>(count);
}
BENCHMARK(BM_ReadMinimalRecords)->Unit(benchmark::kMillisecond);

void BM_RefuseDeepNesting(benchmark::State& state) {
  const std::string file = std::string(kBound / 2, '[') + std::string(kBound / 2, ']');
  for (auto _ : state) {
    records::RecordsFile read;
    if (records::ReadFile(file, read).problem == records::Problem::kNone) state.SkipWithError("taken");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_RefuseDeepNesting)->Unit(benchmark::kMillisecond);

void BM_MergeAndWrite(benchmark::State& state) {
  records::RecordsFile read;
  records::ReadFile(MinimalRecords(), read);
  for (auto _ : state) benchmark::DoNotOptimize(records::WriteFile(read));
  state.counters["records"] = static_cast<double>(read.records.size());
}
BENCHMARK(BM_MergeAndWrite)->Unit(benchmark::kMillisecond);

}  // namespace
