// reelbo-report: writes the discrimination report for settings given on the command line.
//
//   reelbo-report [KEY=VALUE ...] [--sjis] [-o FILE]
//
// Exit codes: 0 report written, 1 the report cannot be made (its message on stderr),
// 2 usage error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "platform/file_io.h"
#include "platform/text.h"
#include "report/generate.h"
#include "settings/settings.h"

namespace {

// Messages of the front end itself; kept ASCII so that they survive any exec charset.
const char kUsage[] =
    "usage: reelbo-report [KEY=VALUE ...] [--sjis] [-o FILE]\n"
    "\n"
    "Writes the setting-discrimination report for the given settings. Every key not\n"
    "given takes its default. Values are whole numbers; flags count as on when nonzero.\n"
    "Keys: bSlogai uMax bEven bScope uCR bResetOO bFixedMB uMaxBet bResetSS bMorning\n"
    "      uRange nTestPlay uMaxLine bNoReset uAdd uHigh uLow\n"
    "\n"
    "  --sjis     write the report to standard output as Shift-JIS bytes (default: UTF-8)\n"
    "  -o FILE    write the report's exact Shift-JIS bytes to FILE\n"
    "  --help     show this text\n"
    "\n"
    "Exit status: 0 report written, 1 no report for these settings, 2 usage error.\n";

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
    {"uMaxLine", &settings::Settings::uMaxLine},   {"bNoReset", &settings::Settings::bNoReset},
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

}  // namespace

int main(int argc, char** argv) {
  settings::Settings s;
  bool sjis = false;
  const char* outPath = nullptr;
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
    if (arg == "-o") {
      if (i + 1 >= argc) return Usage("-o needs a file name");
      outPath = argv[++i];
      continue;
    }
    size_t eq = arg.find('=');
    if (eq == std::string_view::npos || eq == 0) {
      return Usage(("unknown argument: " + std::string(arg)).c_str());
    }
    std::string_view key = arg.substr(0, eq), value = arg.substr(eq + 1);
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

  int code = 0;
  report::ReportText text = report::GenerateReport(s, report::PresetSelection{}, code);
  if (!text) {
    const char* message = engine::ErrorMessage(code != 0 ? code : engine::ErrorNoMemory);
    std::fprintf(stderr, "%s\n", platform::Cp932ToUtf8(message).c_str());
    return 1;
  }
  std::string_view bytes(text.get());
  if (outPath != nullptr) {
    if (!platform::WriteFileReplacing(outPath, bytes)) {
      std::fprintf(stderr, "reelbo-report: cannot write %s: %s\n", outPath, std::strerror(errno));
      return 1;
    }
    return 0;
  }
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::string out = sjis ? std::string(bytes) : platform::Cp932ToUtf8(bytes);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
