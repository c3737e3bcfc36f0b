// reelbo-report: writes the discrimination report for settings given on the command line.
//
//   reelbo-report [--ini FILE] [KEY=VALUE ...] [--presets FILE] [--sjis] [-o FILE]
//                 [--svg FILE [--svg-width PX]]
//   reelbo-report --list-presets [--presets FILE] [--sjis]
//   reelbo-report --stats [--ini FILE] [KEY=VALUE ...] [--presets FILE] [-o FILE] [--tally K/N]
//   reelbo-report --stats --records FILE [--entry TEXT] [...]
//   reelbo-report --plays N [--ini FILE] [KEY=VALUE ...] [--presets FILE]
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

<<<<<<< HEAD
// The presets, released on every way out.
=======
// Messages of the front end itself; kept ASCII so that they survive any exec charset.
const char kUsageHead[] =
    "usage: reelbo-report [--ini FILE] [KEY=VALUE ...] [--presets FILE] [--sjis] [-o FILE]\n"
    "                     [--svg FILE [--svg-width PX]]\n"
    "       reelbo-report --list-presets [--presets FILE] [--sjis]\n"
    "       reelbo-report --stats [--tally K/N] bPreset=1 szPreset=TEXT [...]\n"
    "\n"
    "Writes the setting-discrimination report for the given settings. Every key not\n"
    "given takes its default. Values are whole numbers; flags count as on when nonzero.\n";
const char kUsageTail[] =
    "\n"
    "  --ini FILE       read the settings from an INI file of the dialog first; KEY=VALUE\n"
    "                   arguments then change them\n"
    "  bPreset=1 szPreset=TEXT\n"
    "                   take the machine from the preset entry whose text is TEXT (as\n"
    "                   --list-presets prints it); no such entry is a usage error\n"
    "  --presets FILE   the preset file (default: preset.dat beside this program)\n"
    "  --list-presets   print the preset entries, one a line, in the selector's order\n"
    "  --stats    print, as one JSON object, how often the judge sub-role criterion of the\n"
    "             chosen entry passes and fails, and its sequential test (-o FILE: there)\n"
    "  --tally K/N  with --stats: also judge K appearances of the sub-roles in N trials\n"
    "  --sjis     write to standard output as Shift-JIS bytes (default: UTF-8)\n"
    "  -o FILE    write the report's exact Shift-JIS bytes to FILE\n"
    "  --svg FILE also write the chart of the procedure to FILE (an SVG image, UTF-8);\n"
    "             the report is still written as the other arguments say\n"
    "  --svg-width PX  with --svg: draw the chart for a phone screen PX CSS pixels wide\n"
    "             (below 720; 240 at least), its texts 12 px or more at that width;\n"
    "             0 or 720 and more: the desktop picture (the default)\n"
    "  --help     show this text\n"
    "\n"
    "Exit status: 0 report written, 1 no report for these settings (or the preset file\n"
    "cannot be read, or a file cannot be written), 2 usage error.\n";

// The help text, with the list of keys taken from the settings: the numbers in the order
// of the record, lines filled to at most 79 columns, then the one text key.
std::string UsageText() {
  std::string text = kUsageHead;
  std::string line = "Keys:";
  for (const settings::Key& k : settings::kKeys) {
    if (!IsArgumentKey(k) || k.number == nullptr) continue;
    if (line.size() + 1 + std::strlen(k.name) > 79) {
      text += line + "\n";
      line = "     ";
    }
    line += std::string(" ") + k.name;
  }
  text += line + ", and szPreset=TEXT\n";
  return text + kUsageTail;
}

int Usage(const char* problem) {
  if (problem != nullptr) std::fprintf(stderr, "reelbo-report: %s\n", problem);
  std::fputs(UsageText().c_str(), stderr);
  return 2;
}

// A whole number in signed 32-bit range: optional sign, then decimal digits only.
bool ParseWholeNumber(std::string_view text, int32_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    if (v > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

// A tally "K/N" of whole numbers, 0 <= K <= N <= stats::kMaxTallyTrials.
bool ParseTally(std::string_view text, stats::Tally& tally) {
  size_t slash = text.find('/');
  int32_t k = 0, n = 0;
  if (slash == std::string_view::npos || !ParseWholeNumber(text.substr(0, slash), k) ||
      !ParseWholeNumber(text.substr(slash + 1), n)) {
    return false;
  }
  tally = {k, n};
  return stats::IsValidTally(tally);
}

// The presets, released on every way out of main.
>>>>>>> webui-ready
struct LoadedPresets {
  presets::PresetStore store;
  presets::MemorySelector selector;
  ~LoadedPresets() { presets::FreePresets(store, selector); }
};

<<<<<<< HEAD
// The settings: the INI file first, read as the dialog reads it, the arguments on top,
// then held as the dialog's controls hold them.
int ReadSettings(const Options& options, settings::Settings& s) {
  if (options.iniPath != nullptr) {
    std::string bytes;
    if (!platform::ReadFileBytes(options.iniPath, bytes)) {
      return cli::Fail(std::string("cannot read the INI file ") + options.iniPath + ": " + std::strerror(errno));
    }
    settings::ReadSettingsText(bytes, s);
=======
// Replaces the file at path with bytes; false after saying why not.
bool WriteFile(const char* path, std::string_view bytes) {
  if (platform::WriteFileReplacing(path, bytes)) return true;
  std::fprintf(stderr, "reelbo-report: cannot write %s: %s\n", path, std::strerror(errno));
  return false;
}

// Writes the chart of the settings to path; false after saying why not.
bool WriteChart(const char* path, const settings::Settings& s, const report::PresetSelection& selection,
                int widthPx) {
  std::string svg;
  if (int code = chart::GenerateChart(s, selection, svg, widthPx); code != 0) {
    std::fprintf(stderr, "%s\n", platform::Cp932ToUtf8(engine::ErrorMessage(code)).c_str());
    return false;
>>>>>>> webui-ready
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
  const char* error = presets::LoadPresets(loaded.store, loaded.selector, path, s.szPreset);
  if (error == nullptr) return cli::kExitOk;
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
  if (at < 0 || loaded.selector.ItemText(at) != s.szPreset) {
    return cli::UsageError("no preset entry is named " + platform::Cp932ToUtf8(s.szPreset));
  }
  text = loaded.selector.ItemText(at);
  selection.choice = loaded.selector.ItemData(at);
  selection.text = text.c_str();
  return cli::kExitOk;
}

int ListPresets(const Options& options, const LoadedPresets& loaded, cli::StandardOutput& out) {
  std::string list;
  for (int i = 0; i < loaded.selector.Count(); ++i) list += loaded.selector.ItemText(i) + "\n";
  platform::SetStdoutBinary();
  const bool ok = options.sjis ? cli::WriteStdout(out, list) : cli::WriteStdoutAsUtf8(out, list);
  return ok ? cli::kExitOk : cli::kExitFailed;
}

// The --stats output: the JSON object and a line end, on standard output or into -o's file.
int WriteStats(const Options& options, const settings::Settings& s, const report::PresetSelection& selection,
               cli::StandardOutput& out) {
  if (!s.bPreset) return cli::UsageError("--stats needs a preset entry: bPreset=1 szPreset=TEXT");
  std::string json;
  report::EntryStatsResult result =
      report::EntryRoleStatsJson(s, selection, options.hasTally ? &options.tally : nullptr, json);
  if (result != report::EntryStatsResult::Ok) return cli::Fail(report::EntryStatsProblem(result));
  json += '\n';
  if (options.outPath == nullptr) return cli::WriteStdout(out, json) ? cli::kExitOk : cli::kExitFailed;
  cli::StagedFiles staged;
  return cli::StageFiles({{options.outPath, json}}, staged) && cli::CommitFiles(staged) ? cli::kExitOk
                                                                                         : cli::kExitFailed;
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
    if (int code = chart::GenerateChart(s, selection, svg); code != 0) return cli::FailCp932(engine::ErrorMessage(code));
  }
  std::vector<cli::FileOutput> files;
  if (options.svgPath != nullptr) files.push_back({options.svgPath, svg});
  if (options.outPath != nullptr) files.push_back({options.outPath, bytes});
  cli::StagedFiles staged;
  if (!cli::StageFiles(files, staged)) return cli::kExitFailed;
  if (options.outPath == nullptr) {
    platform::SetStdoutBinary();
    if (!(options.sjis ? cli::WriteStdout(out, bytes) : cli::WriteStdoutAsUtf8(out, bytes))) {
      cli::DiscardFiles(staged);
      return cli::kExitFailed;
    }
  }
  return cli::CommitFiles(staged) ? cli::kExitOk : cli::kExitFailed;
}

// Runs validated options: the settings, the presets when something asks for them, then
// what the mode makes.
int Run(const Options& options, cli::StandardOutput& out) {
  settings::Settings s;
  if (int code = ReadSettings(options, s); code != cli::kExitOk) return code;
  LoadedPresets loaded;
  report::PresetSelection selection;
  std::string selectedText;
  if (options.mode == cli::kListPresets || s.bPreset) {
    if (int code = LoadPresetFile(options, s, loaded); code != cli::kExitOk) return code;
    if (options.mode == cli::kListPresets) return ListPresets(options, loaded, out);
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
<<<<<<< HEAD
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
=======
  settings::Settings s;
  bool sjis = false;
  bool listPresets = false;
  bool wantStats = false;
  const char* tallyText = nullptr;
  stats::Tally tally;
  const char* outPath = nullptr;
  const char* svgPath = nullptr;
  const char* svgWidth = nullptr;
  int32_t widthPx = 0;
  const char* iniPath = nullptr;
  const char* presetsPath = nullptr;
  std::vector<std::string_view> assignments;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    }
    if (arg == "--sjis") {
      sjis = true;
      continue;
    }
    if (arg == "--list-presets") {
      listPresets = true;
      continue;
    }
    if (arg == "--stats") {
      wantStats = true;
      continue;
    }
    if (arg == "--tally") {
      if (i + 1 >= argc || !ParseTally(argv[i + 1], tally)) return Usage("--tally needs K/N, 0 <= K <= N");
      tallyText = argv[++i];
      continue;
    }
    if (arg == "--svg-width") {
      if (i + 1 >= argc || !ParseWholeNumber(argv[i + 1], widthPx) || widthPx < 0) {
        return Usage("--svg-width needs a width in pixels, 0 or more");
      }
      svgWidth = argv[++i];
      continue;
    }
    if (arg == "-o" || arg == "--ini" || arg == "--presets" || arg == "--svg") {
      if (i + 1 >= argc) return Usage((std::string(arg) + " needs a file name").c_str());
      const char*& target = arg == "-o"    ? outPath
                            : arg == "--ini" ? iniPath
                            : arg == "--svg" ? svgPath
                                             : presetsPath;
      target = argv[++i];
      continue;
    }
    size_t eq = arg.find('=');
    if (eq == std::string_view::npos || eq == 0) {
      return Usage(("unknown argument: " + std::string(arg)).c_str());
    }
    assignments.push_back(arg);
  }
  if (tallyText != nullptr && !wantStats) return Usage("--tally goes with --stats");
  if (svgPath != nullptr && (wantStats || listPresets)) return Usage("--svg goes with the report");
  if (svgWidth != nullptr && svgPath == nullptr) return Usage("--svg-width goes with --svg");

  // The INI file first, read as the dialog reads it; the arguments go on top.
  if (iniPath != nullptr) {
    std::string bytes;
    if (!platform::ReadFileBytes(iniPath, bytes)) {
      return Usage(("cannot read the INI file " + std::string(iniPath)).c_str());
    }
    settings::ReadSettingsText(bytes, s);
  }
  for (std::string_view arg : assignments) {
    size_t eq = arg.find('=');
    std::string_view key = arg.substr(0, eq), value = arg.substr(eq + 1);
    const settings::Key* found = settings::FindKey(key);
    if (found == nullptr || !IsArgumentKey(*found)) return Usage(("unknown key: " + std::string(key)).c_str());
    if (found->number == nullptr) {  // szPreset
      std::string text;
      if (!platform::Utf8ToCp932(value, text)) {
        return Usage(("szPreset is no text of Shift-JIS characters: " + std::string(value)).c_str());
      }
      if (text.size() >= sizeof s.szPreset) return Usage("szPreset is longer than 259 bytes");
      std::memset(s.szPreset, 0, sizeof s.szPreset);
      std::memcpy(s.szPreset, text.data(), text.size());
      continue;
    }
    if (!ParseWholeNumber(value, s.*(found->number))) {
      return Usage(("not a whole number: " + std::string(arg)).c_str());
    }
  }
  settings::HoldAsDialog(s);

  // The presets are read only when something asks for them.
  LoadedPresets loaded;
  report::PresetSelection selection;
  std::string selectedText;
  if (listPresets || s.bPreset) {
    std::filesystem::path path = presetsPath != nullptr ? std::filesystem::path(presetsPath) : presets::PresetFilePath();
    if (const char* error = presets::LoadPresets(loaded.store, loaded.selector, path, s.szPreset)) {
      std::fprintf(stderr, "%s\n", platform::Cp932ToUtf8(error).c_str());
      return 1;
    }
    if (listPresets) {
      std::string out;
      for (int i = 0; i < loaded.selector.Count(); ++i) out += ForOutput(loaded.selector.ItemText(i), sjis) + "\n";
      std::fwrite(out.data(), 1, out.size(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // The loader falls back to the first entry; the command line names its machine.
    int at = loaded.selector.Selected();
    if (at < 0 || loaded.selector.ItemText(at) != s.szPreset) {
      return Usage(("no preset entry is named " + platform::Cp932ToUtf8(s.szPreset)).c_str());
    }
    selectedText = loaded.selector.ItemText(at);
    selection.choice = loaded.selector.ItemData(at);
    selection.text = selectedText.c_str();
  }

  if (wantStats) return WriteStats(s, selection, tallyText != nullptr ? &tally : nullptr, outPath);

  report::Generation made = report::GenerateReport(s, selection);
  if (!made.text) {
    std::fprintf(stderr, "%s\n", platform::Cp932ToUtf8(made.message).c_str());
    return 1;
  }
  std::string_view bytes(made.text.get());
  if (svgPath != nullptr && !WriteChart(svgPath, s, selection, widthPx)) return 1;
  if (outPath != nullptr) return WriteFile(outPath, bytes) ? 0 : 1;
  platform::SetStdoutBinary();
  std::string out = sjis ? std::string(bytes) : platform::Cp932ToUtf8(bytes);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
>>>>>>> webui-ready
}
