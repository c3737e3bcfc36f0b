#include "cli/commands.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/text.h"
#include "report/plays.h"
#include "report/role_stats.h"

#if REELBO_RECORDS
#include <nlohmann/json.hpp>

#include "cli/records.h"
#endif

namespace cli {

namespace {

int WriteOut(const std::string& text, const char* outPath) {
  if (outPath != nullptr) {
    if (platform::WriteFileReplacing(outPath, text)) return 0;
    std::fprintf(stderr, "reelbo-report: cannot write %s: %s\n", outPath, std::strerror(errno));
    return 1;
  }
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "reelbo-report: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

}  // namespace

bool IsPlayCount(int64_t n) { return n >= 1 && n <= report::kMaxTestPlays; }

int WritePlays(const settings::Settings& s, const report::PresetSelection& selection, int64_t n) {
  engine::JudgeContext ctx;
  if (int code = report::ComputeJudgeForSettings(s, selection, ctx); code != 0) {
    const char* message = engine::ErrorMessage(code);
    std::fprintf(stderr, "%s\n", platform::Cp932ToUtf8(message != nullptr ? message : "").c_str());
    return 1;
  }
  report::BigEndProcedure procedures[report::kMaxBigEndProcedures];
  const int count = report::BigEndProcedures(ctx, procedures);
  std::string out;
  for (int p = 0; p < count; ++p) {
    report::PlayWalk walk;
    if (!report::StartPlayWalk(ctx, procedures[p], walk)) continue;
    for (int64_t i = 0; i < n; ++i) {
      report::AppendPlayJson(procedures[p].drop, report::NextPlay(walk), out);
      out += '\n';
    }
  }
  engine::FreeResults(ctx);
  if (out.empty()) {
    std::fputs("reelbo-report: these settings make no BIG-end procedure (the Slogai method, or a machine "
               "without reset)\n",
               stderr);
    return 1;
  }
  return WriteOut(out, nullptr);
}

int WriteRecordStats(const settings::Settings& s, const report::PresetSelection& selection,
                     const char* recordsPath, const char* outPath) {
#if REELBO_RECORDS
  std::string bytes;
  if (!platform::ReadFileBytes(recordsPath, bytes)) {
    std::fprintf(stderr, "reelbo-report: cannot read %s: %s\n", recordsPath, std::strerror(errno));
    return 1;
  }
  std::vector<PlayRecord> records;
  if (std::string problem = ReadRecords(bytes, records); !problem.empty()) {
    std::fprintf(stderr, "reelbo-report: %s: %s\n", recordsPath, problem.c_str());
    return 1;
  }
  stats::RoleStats figures;
  if (report::EntryStatsResult r = report::ComputeEntryRoleStats(s, selection, figures);
      r != report::EntryStatsResult::Ok) {
    std::fprintf(stderr, "reelbo-report: %s\n", report::EntryStatsProblem(r));
    return 1;
  }
  const std::string entry = platform::Cp932ToUtf8(selection.text != nullptr ? selection.text : "");
  std::string out;
  for (const PlayRecord& record : records) {
    if (!record.hasEntry || record.entry != entry) continue;
    const stats::Tally tally{static_cast<int64_t>(std::count(record.tally.begin(), record.tally.end(), '1')),
                             static_cast<int64_t>(record.tally.size())};
    std::string json;
    if (report::EntryStatsResult r = report::EntryRoleStatsJson(s, selection, &tally, json);
        r != report::EntryStatsResult::Ok) {
      std::fprintf(stderr, "reelbo-report: record %s: %s\n", record.id.c_str(), report::EntryStatsProblem(r));
      return 1;
    }
    out += "{\"id\":" + nlohmann::json(record.id).dump() + ",\"created\":" + nlohmann::json(record.created).dump() +
           ",\"name\":" + nlohmann::json(record.name).dump() + ",\"conflict\":" + (record.conflict ? "true" : "false") +
           ",\"stats\":" + json + "}\n";
  }
  if (out.empty()) {
    std::fprintf(stderr, "reelbo-report: %s holds no record of the entry %s\n", recordsPath, entry.c_str());
    return 1;
  }
  return WriteOut(out, outPath);
#else
  (void)s;
  (void)selection;
  (void)outPath;
  std::fprintf(stderr, "reelbo-report: %s: this build reads no records files\n", recordsPath);
  return 1;
#endif
}

}  // namespace cli
