/*
 * Turns loaded settings into JSON lines, one for each play walked or for each matching record.
 * Both writers build the complete text in memory before writing it, so a problem found while the
 * lines are being made ends the run with a message and no partial output. Plays come from the
 * judge results held in a context, record lines from one set of figures combined with each
 * record's tally. File output goes through staging and then a commit.
 */
#include "cli/commands.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "chart/oc_chart.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "report/plays.h"
#include "records/json.h"
#include "records/records.h"
#include "report/role_stats.h"

namespace cli {

namespace {

// Without an output path the text goes to standard output; otherwise the commit runs only if
// staging succeeded.
int WriteOut(const Options& options, const std::string& text, StandardOutput& out) {
  if (options.outPath == nullptr) return WriteStdout(out, text) ? kExitOk : kExitFailed;
  const std::vector<FileOutput> files = {{options.outPath, text}};
  platform::StagedFiles staged;
  return StageFiles(files, staged) && CommitFiles(files, staged) ? kExitOk : kExitFailed;
}

}  // namespace

int WritePlays(const Options& options, const settings::Settings& s, const report::PresetSelection& selection,
               StandardOutput& out) {
  engine::JudgeContext ctx;
  if (int code = report::ComputeJudgeForSettings(s, selection, ctx); code != 0) {
    const char* message = engine::ErrorMessage(code);
    return FailCp932(message != nullptr ? message : "");
  }
  // The array has room for kMaxBigEndProcedures entries, and only the first count of them are
  // used.
  report::ProcedureSequence procedures[report::kMaxBigEndProcedures];
  const int count = report::BigEndProcedures(ctx, procedures);
  std::string text;
  for (int p = 0; p < count; ++p) {
    report::PlayWalk walk;
    // A procedure whose walk cannot start adds no lines. When this happens to all of them, text
    // stays empty and the run ends in the message below.
    if (!report::StartPlayWalk(ctx, procedures[p], walk)) continue;
    for (int64_t i = 0; i < options.plays; ++i) {
      report::AppendPlayJson(procedures[p].drop, report::NextPlay(walk), text);
      text += '\n';
    }
  }
  // The lines are already held in text, so the results can be released before anything is written.
  engine::FreeResults(ctx);
  if (text.empty()) {
    return Fail("these settings give no BIG-end procedure (the Slogai method, or a machine without reset)");
  }
  return WriteOut(options, text, out);
}

std::string ReadRecordsFile(const char* path, records::RecordsFile& file) {
  std::string bytes;
  if (!platform::ReadFileBytes(path, bytes)) {
    return std::string("cannot read the records file ") + path + ": " + std::strerror(errno);
  }
  if (const records::ReadError error = records::ReadFile(bytes, file); error.problem != records::Problem::kNone) {
    return std::string(path) + ": " + records::ProblemText(error);
  }
  return {};
}

int WriteRecordStats(const Options& options, const settings::Settings& s, const report::PresetSelection& selection,
                     StandardOutput& out) {
  const char* path = options.recordsPath;
  records::RecordsFile file;
  if (std::string problem = ReadRecordsFile(path, file); !problem.empty()) return Fail(problem);
  // Converted to UTF-8 once, because the entry names in the records file are compared in that
  // form.
  const std::string entry = platform::Cp932ToUtf8(selection.text != nullptr ? selection.text : "");
  // One set of figures for the entry under the options given; each record adds its tally.
  // The prior is --prior's, else the one the page's panel kept for the entry, else 0.5.
  stats::StatsOptions statsOptions = options.statsOptions;
  if (options.priorText == nullptr) {
    for (const auto& [priorEntry, percent] : file.priors) {
      if (priorEntry == entry) records::PriorProbability(percent, statsOptions.prior);
    }
  }
  stats::RoleStats figures;
  if (report::EntryStatsResult r = report::ComputeEntryRoleStats(s, selection, statsOptions, figures);
      r != report::EntryStatsResult::kOk) {
    return Fail(report::EntryStatsProblem(r));
  }
  std::string text;
  // The figures of a tally depend on its counts alone: each is formatted once.
  std::map<std::pair<int64_t, int64_t>, std::string> formatted;
  for (const records::Record& record : file.records) {
    // A record without an entry holds no name to compare, so the optional is tested before it is
    // read.
    if (!record.entry || *record.entry != entry) continue;
    // The tally holds one element per trial, so its length is the number of trials: 40 elements
    // with 12 hits give {12, 40}.
    const stats::Tally tally{records::TallyHits(record.tally), static_cast<int64_t>(record.tally.size())};
    // try_emplace leaves an existing text alone and reports fresh only for a new key. Two records
    // of 12 hits in 40 trials share the key {12, 40}, so the second reuses the first one's text.
    auto [found, fresh] = formatted.try_emplace({tally.hits, tally.trials});
    if (fresh) found->second = stats::FormatRoleStatsJson(figures, &tally);
    const std::string& json = found->second;
    if (json.empty()) {
      return Fail("record " + record.id + ": " + report::EntryStatsProblem(report::EntryStatsResult::kBadTally));
    }
    text += "{\"id\":";
    records::json::AppendString(record.id, text);
    text += ",\"created\":";
    records::json::AppendString(record.created, text);
    text += ",\"name\":";
    records::json::AppendString(record.name, text);
    text += std::string(",\"conflict\":") + (record.conflict ? "true" : "false") + ",\"stats\":" + json + "}\n";
  }
  if (text.empty()) return Fail(std::string(path) + " holds no record of the entry " + entry);
  // The picture of the rules is the entry's, under the same options as the lines; the
  // files are written all or nothing.
  std::vector<FileOutput> files;
  std::string svg;
  if (options.ocPath != nullptr) {
    chart::RenderOcChart(figures, entry, svg);
    files.push_back({options.ocPath, svg});
  }
  if (options.outPath != nullptr) files.push_back({options.outPath, text});
  platform::StagedFiles staged;  // discarded on every way out before the commit
  // Staging comes first, then standard output, then the commit: if the lines cannot be printed,
  // the staged picture is not committed.
  if (!StageFiles(files, staged)) return kExitFailed;
  if (options.outPath == nullptr && !WriteStdout(out, text)) return kExitFailed;
  return CommitFiles(files, staged) ? kExitOk : kExitFailed;
}

}  // namespace cli
