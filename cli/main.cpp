// reelbo-report: writes the discrimination report for settings given on the command line.
//
//   reelbo-report [--ini FILE] [KEY=VALUE ...] [--presets FILE] [--sjis] [-o FILE]
//                 [--svg FILE [--svg-width PX]]
//   reelbo-report --list-presets [--presets FILE] [--sjis]
//   reelbo-report --stats [--ini FILE] [KEY=VALUE ...] [--presets FILE] [-o FILE] [--tally K/N]
//                 [--prior P] [--alpha A] [--beta B] [--max-trials M] [--svg-oc FILE]
//   reelbo-report --stats --records FILE [--entry TEXT] [...] (the --stats options but --tally)
//   reelbo-report --plays N [--ini FILE] [KEY=VALUE ...] [--presets FILE]
//   reelbo-report --estimate [--machine NAME | bPreset=1 szPreset=ENTRY] [--games G]
//                 [--count LABEL=K ...] [--judge ENTRY=K/N ...] [--prior-pattern P |
//                 --prior-shares P1,...,P6] [--play-on N] [--coin-yen Y] [--records FILE]
//   reelbo-report --help | --version
//
// --svg FILE also writes the chart of the procedure; the report goes where it goes without it.
// The options are rows of the table in options.cpp, which the help text is made from.
//
// main reads as parse -> validate -> run. Exit codes (cli::kExit*): 0 done; 1 the work
// cannot be done (no report for these settings, no statistics for the entry, a file or
// standard output that cannot be read or written, a damaged preset file); 2 usage error
// (the command line is wrong or names what does not exist: also a szPreset that names no
// entry, since the command line never picks another machine on its own, and --stats with
// manual input). Every message on standard error starts with "reelbo-report:".
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart.h"
#include "cli/commands.h"
#include "cli/estimate.h"
#include "chart/oc_chart.h"
#include "cli/options.h"
#include "cli/output.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "presets/memory_selector.h"
#include "presets/presets.h"
#include "report/generate.h"
#include "report/role_stats.h"
#include "settings/settings.h"

namespace {

using cli::Options;

// The presets, released on every way out.
struct LoadedPresets {
  presets::PresetStore store;
  presets::MemorySelector selector;
  ~LoadedPresets() { presets::FreePresets(store, selector); }
};

// The settings: the INI file first, read as the dialog reads it, the arguments on top,
// then held as the dialog's controls hold them. An INI file that cannot be read (missing,
// unreadable, over its bound, UTF-16 that is not well-formed) is exit 1 with a message,
// never the defaults in silence.
int ReadSettings(const Options& options, settings::Settings& s) {
  if (options.iniPath != nullptr) {
    std::string bytes;
    if (!settings::ReadSettingsFile(options.iniPath, bytes)) {
      const std::string problem = errno == EFBIG
                                      ? "larger than " + std::to_string(settings::kMaxSettingsFileBytes >> 20) + " MiB"
                                      : std::strerror(errno);
      return cli::Fail(std::string("cannot read the INI file ") + options.iniPath + ": " + problem);
    }
    // A file that cannot be read as settings is refused as one that cannot be read at
    // all: the settings it was meant to give are not there.
    if (!settings::ReadSettingsText(bytes, s)) {
      return cli::Fail(std::string("cannot read the INI file ") + options.iniPath + ": not well-formed UTF-16");
    }
  }
  for (const cli::Assignment& a : options.assignments) {
    if (a.key->number != nullptr) {
      s.*(a.key->number) = a.number;
    } else {
      std::memset(s.szPreset, 0, sizeof s.szPreset);
      std::memcpy(s.szPreset, a.text.data(), a.text.size());
    }
  }
  settings::HoldAsDialog(s);
  return cli::kExitOk;
}

// Reads the preset file into loaded. The message of a missing file names the file asked for.
int LoadPresetFile(const Options& options, const settings::Settings& s, LoadedPresets& loaded) {
  const std::filesystem::path path =
      options.presetsPath != nullptr ? std::filesystem::path(options.presetsPath) : presets::PresetFilePath();
  presets::PresetWarnings warnings;
  const char* error = presets::LoadPresets(loaded.store, loaded.selector, path, s.szPreset, &warnings);
  if (error == nullptr) {
    // The extension lines that were ignored; the rest of the file serves as it is.
    const std::string file = options.presetsPath != nullptr ? options.presetsPath : "preset.dat";
    for (const presets::PresetWarning& w : warnings.kept) cli::Fail(file + ": " + presets::WarningText(w));
    if (warnings.total > static_cast<int64_t>(warnings.kept.size())) {
      cli::Fail(file + ": " + std::to_string(warnings.total - static_cast<int64_t>(warnings.kept.size())) +
                " more extension lines are ignored");
    }
    return cli::kExitOk;
  }
  std::string message = platform::Cp932ToUtf8(error);
  if (error == presets::kErrorNotFound && options.presetsPath != nullptr) {
    const std::string named = "\"preset.dat\"";
    if (size_t at = message.find(named); at != std::string::npos) {
      message.replace(at, named.size(), "\"" + std::string(options.presetsPath) + "\"");
    }
  }
  return cli::Fail(message);
}

// The entry the settings name: the loader falls back to the first entry, the command
// line does not.
int SelectEntry(const settings::Settings& s, const LoadedPresets& loaded, std::string& text,
                report::PresetSelection& selection) {
  const int at = loaded.selector.Selected();
  if (at < 0 || !presets::SameEntryText(loaded.selector.ItemText(at), s.szPreset)) {
    return cli::UsageError("no preset entry is named " + platform::Cp932ToUtf8(s.szPreset));
  }
  text = loaded.selector.ItemText(at);
  selection.choice = loaded.selector.ItemData(at);
  selection.text = text.c_str();
  return cli::kExitOk;
}

int ListPresets(const Options& options, const LoadedPresets& loaded, cli::StandardOutput& out) {
  if (options.estimate.json) return cli::WritePresetsJson(loaded.store, out);
  std::string list;
  for (int i = 0; i < loaded.selector.Count(); ++i) list += loaded.selector.ItemText(i) + "\n";
  platform::SetStdoutBinary();
  const bool ok = options.sjis ? cli::WriteStdout(out, list) : cli::WriteStdoutAsUtf8(out, list);
  return ok ? cli::kExitOk : cli::kExitFailed;
}

// The --stats output: the JSON object and a line end, on standard output or into -o's
// file, and with --svg-oc the picture of the rules; the files are written all or nothing.
int WriteStats(const Options& options, const settings::Settings& s, const report::PresetSelection& selection,
               cli::StandardOutput& out) {
  if (!s.bPreset) return cli::UsageError("--stats needs a preset entry: bPreset=1 szPreset=TEXT");
  stats::RoleStats figures;
  report::EntryStatsResult result = report::ComputeEntryRoleStats(s, selection, options.statsOptions, figures);
  if (result != report::EntryStatsResult::kOk) return cli::Fail(report::EntryStatsProblem(result));
  std::string json = stats::FormatRoleStatsJson(figures, options.hasTally ? &options.tally : nullptr);
  json += '\n';
  std::string svg;
  std::vector<cli::FileOutput> files;
  if (options.ocPath != nullptr) {
    chart::RenderOcChart(figures, platform::Cp932ToUtf8(selection.text != nullptr ? selection.text : ""), svg);
    files.push_back({options.ocPath, svg});
  }
  if (options.outPath != nullptr) files.push_back({options.outPath, json});
  platform::StagedFiles staged;  // discarded on every way out before the commit
  if (!cli::StageFiles(files, staged)) return cli::kExitFailed;
  if (options.outPath == nullptr && !cli::WriteStdout(out, json)) return cli::kExitFailed;
  return cli::CommitFiles(files, staged) ? cli::kExitOk : cli::kExitFailed;
}

// The report (and the chart): everything is made first, then written all or nothing:
// the files staged, standard output written, and the files kept only when it took all.
int WriteReport(const Options& options, const settings::Settings& s, const report::PresetSelection& selection,
                cli::StandardOutput& out) {
  report::Generation made = report::GenerateReport(s, selection);
  if (!made.text) return cli::FailCp932(made.message);
  const std::string_view bytes(made.text.get());
  std::string svg;
  if (options.svgPath != nullptr) {
    if (int code = chart::GenerateChart(s, selection, svg, options.svgWidth); code != 0) {
      return cli::FailCp932(engine::ErrorMessage(code));
    }
  }
  std::vector<cli::FileOutput> files;
  if (options.svgPath != nullptr) files.push_back({options.svgPath, svg});
  if (options.outPath != nullptr) files.push_back({options.outPath, bytes});
  platform::StagedFiles staged;  // discarded on every way out before the commit
  if (!cli::StageFiles(files, staged)) return cli::kExitFailed;
  if (options.outPath == nullptr) {
    platform::SetStdoutBinary();
    if (!(options.sjis ? cli::WriteStdout(out, bytes) : cli::WriteStdoutAsUtf8(out, bytes))) return cli::kExitFailed;
  }
  return cli::CommitFiles(files, staged) ? cli::kExitOk : cli::kExitFailed;
}

// Runs validated options: the settings, the presets when something asks for them, then
// what the mode makes.
int Run(const Options& options, cli::StandardOutput& out) {
  settings::Settings s;
  if (int code = ReadSettings(options, s); code != cli::kExitOk) return code;
  LoadedPresets loaded;
  report::PresetSelection selection;
  std::string selectedText;
  if (options.mode == cli::kListPresets || options.mode == cli::kEstimate || s.bPreset) {
    if (int code = LoadPresetFile(options, s, loaded); code != cli::kExitOk) return code;
    if (options.mode == cli::kListPresets) return ListPresets(options, loaded, out);
    if (options.mode == cli::kEstimate) return cli::WriteEstimate(options, s, loaded.store, loaded.selector, out);
    if (int code = SelectEntry(s, loaded, selectedText, selection); code != cli::kExitOk) return code;
  }
  if (options.mode == cli::kStats && options.recordsPath != nullptr) {
    if (!s.bPreset) return cli::UsageError("--records needs a preset entry: --entry TEXT or bPreset=1 szPreset=TEXT");
    return cli::WriteRecordStats(options, s, selection, out);
  }
  if (options.mode == cli::kStats) return WriteStats(options, s, selection, out);
  if (options.mode == cli::kPlays) return cli::WritePlays(options, s, selection, out);
  return WriteReport(options, s, selection, out);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string problem = cli::ParseArguments(argc, argv, options);
  if (problem.empty() && options.request == cli::Request::kRun) problem = cli::ValidateOptions(options);
  if (!problem.empty()) return cli::UsageError(problem);
  cli::StandardOutput out;
  int code = cli::kExitOk;
  switch (options.request) {
    case cli::Request::kHelp: code = cli::WriteStdout(out, cli::HelpText()) ? cli::kExitOk : cli::kExitFailed; break;
    case cli::Request::kVersion: code = cli::WriteStdout(out, cli::VersionText()) ? cli::kExitOk : cli::kExitFailed; break;
    case cli::Request::kRun: code = Run(options, out); break;
  }
  return cli::CloseStdout(out, code);
}
