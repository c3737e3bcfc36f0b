// reelbo-report: writes the discrimination report for settings given on the command line.
//
//   reelbo-report [--ini FILE] [KEY=VALUE ...] [--presets FILE] [--sjis] [-o FILE] [--svg FILE]
//   reelbo-report --list-presets [--presets FILE] [--sjis]
//
// --svg FILE also writes the chart of the procedure; the report goes where it goes without it.
//
// Exit codes: 0 report written (or entries listed), 1 the report cannot be made, the
// preset file cannot be read or a file cannot be written (the message on stderr), 2 usage
// error (also a szPreset that names no entry: the command line never picks another
// machine on its own).
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "chart/chart.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/text.h"
#include "presets/memory_selector.h"
#include "presets/presets.h"
#include "report/generate.h"
#include "settings/settings.h"

namespace {

// Messages of the front end itself; kept ASCII so that they survive any exec charset.
const char kUsage[] =
    "usage: reelbo-report [--ini FILE] [KEY=VALUE ...] [--presets FILE] [--sjis] [-o FILE]\n"
    "                     [--svg FILE]\n"
    "       reelbo-report --list-presets [--presets FILE] [--sjis]\n"
    "\n"
    "Writes the setting-discrimination report for the given settings. Every key not\n"
    "given takes its default. Values are whole numbers; flags count as on when nonzero.\n"
    "Keys: bSlogai uMax bEven bScope uCR bResetOO bFixedMB uMaxBet bResetSS bMorning\n"
    "      uRange nTestPlay uMaxLine bPreset bNoReset uAdd uHigh uLow, and szPreset=TEXT\n"
    "\n"
    "  --ini FILE       read the settings from an INI file of the dialog first; KEY=VALUE\n"
    "                   arguments then change them\n"
    "  bPreset=1 szPreset=TEXT\n"
    "                   take the machine from the preset entry whose text is TEXT (as\n"
    "                   --list-presets prints it); no such entry is a usage error\n"
    "  --presets FILE   the preset file (default: preset.dat beside this program)\n"
    "  --list-presets   print the preset entries, one a line, in the selector's order\n"
    "  --sjis     write to standard output as Shift-JIS bytes (default: UTF-8)\n"
    "  -o FILE    write the report's exact Shift-JIS bytes to FILE\n"
    "  --svg FILE also write the chart of the procedure to FILE (an SVG image, UTF-8);\n"
    "             the report is still written as the other arguments say\n"
    "  --help     show this text\n"
    "\n"
    "Exit status: 0 report written, 1 no report for these settings (or the preset file\n"
    "cannot be read, or a file cannot be written), 2 usage error.\n";

struct NumberKey {
  const char* name;
  int32_t settings::Settings::*field;
};

constexpr NumberKey kKeys[] = {
    {"bSlogai", &settings::Settings::bSlogai},     {"uMax", &settings::Settings::uMax},
    {"bEven", &settings::Settings::bEven},         {"bScope", &settings::Settings::bScope},
    {"uCR", &settings::Settings::uCR},             {"bResetOO", &settings::Settings::bResetOO},
    {"bFixedMB", &settings::Settings::bFixedMB},   {"uMaxBet", &settings::Settings::uMaxBet},
    {"bResetSS", &settings::Settings::bResetSS},   {"bMorning", &settings::Settings::bMorning},
    {"uRange", &settings::Settings::uRange},       {"nTestPlay", &settings::Settings::nTestPlay},
    {"uMaxLine", &settings::Settings::uMaxLine},   {"bPreset", &settings::Settings::bPreset},
    {"bNoReset", &settings::Settings::bNoReset},
    {"uAdd", &settings::Settings::uAdd},           {"uHigh", &settings::Settings::uHigh},
    {"uLow", &settings::Settings::uLow},
};

int Usage(const char* problem) {
  if (problem != nullptr) std::fprintf(stderr, "reelbo-report: %s\n", problem);
  std::fputs(kUsage, stderr);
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

// Holds the settings as the dialog's controls would: the six spin values within their
// ranges, a negative MAX-BET count made positive, flags as 0 or 1.
void HoldAsDialog(settings::Settings& s) {
  using settings::ClampToRange;
  s.uMax = ClampToRange(s.uMax, settings::kMaxRange);
  s.uCR = ClampToRange(s.uCR, settings::kCreditRange);
  s.uRange = ClampToRange(s.uRange, settings::kRangeRange);
  s.uAdd = ClampToRange(s.uAdd, settings::kValueRange);
  s.uHigh = ClampToRange(s.uHigh, settings::kValueRange);
  s.uLow = ClampToRange(s.uLow, settings::kValueRange);
  s.uMaxBet = settings::AbsMaxBet(s.uMaxBet);
  for (int32_t* flag : {&s.bSlogai, &s.bEven, &s.bScope, &s.bResetOO, &s.bFixedMB, &s.bResetSS,
                        &s.bMorning, &s.bPreset, &s.bNoReset}) {
    *flag = *flag != 0;
  }
}

// The presets, released on every way out of main.
struct LoadedPresets {
  presets::MemorySelector selector;
  ~LoadedPresets() { presets::FreePresets(selector); }
};

// Replaces the file at path with bytes; false after saying why not.
bool WriteFile(const char* path, std::string_view bytes) {
  if (platform::WriteFileReplacing(path, bytes)) return true;
  std::fprintf(stderr, "reelbo-report: cannot write %s: %s\n", path, std::strerror(errno));
  return false;
}

// Writes the chart of the settings to path; false after saying why not.
bool WriteChart(const char* path, const settings::Settings& s, const report::PresetSelection& selection) {
  std::string svg;
  if (int code = chart::GenerateChart(s, selection, svg); code != 0) {
    std::fprintf(stderr, "%s\n", platform::Cp932ToUtf8(engine::ErrorMessage(code)).c_str());
    return false;
  }
  return WriteFile(path, svg);
}

std::string ForOutput(std::string_view cp932, bool sjis) {
  return sjis ? std::string(cp932) : platform::Cp932ToUtf8(cp932);
}

}  // namespace

int main(int argc, char** argv) {
  settings::Settings s;
  bool sjis = false;
  bool listPresets = false;
  const char* outPath = nullptr;
  const char* svgPath = nullptr;
  const char* iniPath = nullptr;
  const char* presetsPath = nullptr;
  std::vector<std::string_view> assignments;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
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
    if (key == "szPreset") {
      std::string text;
      if (!platform::Utf8ToCp932(value, text)) {
        return Usage(("szPreset is no text of Shift-JIS characters: " + std::string(value)).c_str());
      }
      if (text.size() >= sizeof s.szPreset) return Usage("szPreset is longer than 259 bytes");
      std::memset(s.szPreset, 0, sizeof s.szPreset);
      std::memcpy(s.szPreset, text.data(), text.size());
      continue;
    }
    const NumberKey* found = nullptr;
    for (const NumberKey& k : kKeys) {
      if (key == k.name) found = &k;
    }
    if (found == nullptr) return Usage(("unknown key: " + std::string(key)).c_str());
    if (!ParseWholeNumber(value, s.*(found->field))) {
      return Usage(("not a whole number: " + std::string(arg)).c_str());
    }
  }
  HoldAsDialog(s);

  // The presets are read only when something asks for them.
  LoadedPresets loaded;
  report::PresetSelection selection;
  std::string selectedText;
  if (listPresets || s.bPreset) {
    std::filesystem::path path = presetsPath != nullptr ? std::filesystem::path(presetsPath)
                                                        : platform::ProgramFilePath().parent_path() / "preset.dat";
    if (const char* error = presets::LoadPresets(loaded.selector, path, s.szPreset)) {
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

  int code = 0;
  report::ReportText text = report::GenerateReport(s, selection, code);
  if (!text) {
    const char* message = engine::ErrorMessage(code != 0 ? code : engine::ErrorNoMemory);
    std::fprintf(stderr, "%s\n", platform::Cp932ToUtf8(message).c_str());
    return 1;
  }
  std::string_view bytes(text.get());
  if (svgPath != nullptr && !WriteChart(svgPath, s, selection)) return 1;
  if (outPath != nullptr) return WriteFile(outPath, bytes) ? 0 : 1;
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::string out = sjis ? std::string(bytes) : platform::Cp932ToUtf8(bytes);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
