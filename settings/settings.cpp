#include "settings/settings.h"

#include <cstring>
#include <string>
#include <system_error>

#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/ini.h"
#include "platform/program_path.h"

namespace settings {

namespace {

constexpr const char* kSection = sj<"リール坊">;

struct NumberKey {
  const char* name;
  int32_t Settings::*field;
};

// The keys in the order of the record; szPreset stands between bPreset and bNoReset.
constexpr NumberKey kBefore[] = {
    {"lPosX", &Settings::lPosX},         {"lPosY", &Settings::lPosY},
    {"bSlogai", &Settings::bSlogai},     {"uMax", &Settings::uMax},
    {"bEven", &Settings::bEven},         {"bScope", &Settings::bScope},
    {"uCR", &Settings::uCR},             {"bResetOO", &Settings::bResetOO},
    {"bFixedMB", &Settings::bFixedMB},   {"uMaxBet", &Settings::uMaxBet},
    {"bResetSS", &Settings::bResetSS},   {"bMorning", &Settings::bMorning},
    {"uRange", &Settings::uRange},       {"nTestPlay", &Settings::nTestPlay},
    {"uMaxLine", &Settings::uMaxLine},   {"bPreset", &Settings::bPreset},
};
constexpr NumberKey kAfter[] = {
    {"bNoReset", &Settings::bNoReset}, {"uAdd", &Settings::uAdd},
    {"uHigh", &Settings::uHigh},       {"uLow", &Settings::uLow},
};

}  // namespace

std::filesystem::path SettingsFilePath() {
  std::filesystem::path path = platform::ProgramFilePath();
  if (path.empty()) return path;
  path.replace_extension(".ini");
  return path;
}

void LoadSettings(Settings& s) { LoadSettingsFile(SettingsFilePath(), s); }

bool SaveSettings(const Settings& s) { return SaveSettingsFile(SettingsFilePath(), s); }

void LoadSettingsFile(const std::filesystem::path& path, Settings& s) {
  std::string file;
  if (path.empty() || !platform::ReadFileBytes(path, file)) file.clear();
  ReadSettingsText(file, s);
}

void ReadSettingsText(std::string_view file, Settings& s) {
  const Settings defaults;
  for (const NumberKey& k : kBefore) s.*k.field = platform::IniReadNumber(file, kSection, k.name, defaults.*k.field);
  std::string preset = platform::IniReadText(file, kSection, "szPreset", "", kPresetTextSize);
  std::memset(s.szPreset, 0, sizeof s.szPreset);
  std::memcpy(s.szPreset, preset.data(), preset.size());
  for (const NumberKey& k : kAfter) s.*k.field = platform::IniReadNumber(file, kSection, k.name, defaults.*k.field);
}

void WriteSettingsText(std::string& file, const Settings& s) {
  platform::IniSetKey(file, kSection, "Version", "4.0");
  for (const NumberKey& k : kBefore) platform::IniSetKey(file, kSection, k.name, std::to_string(s.*k.field));
  platform::IniSetKey(file, kSection, "szPreset", std::string_view(s.szPreset, strnlen(s.szPreset, kPresetTextSize - 1)));
  for (const NumberKey& k : kAfter) platform::IniSetKey(file, kSection, k.name, std::to_string(s.*k.field));
}

bool SaveSettingsFile(const std::filesystem::path& path, const Settings& s) {
  if (path.empty()) return false;
  std::string old;
  if (!platform::ReadFileBytes(path, old)) {
    // A file that is there but cannot be read is not ours to overwrite: its contents
    // (other sections, comments) would be lost.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) || ec) return false;
    old.clear();
  }
  std::string file = old;
  WriteSettingsText(file, s);
  if (file == old) return true;  // nothing changed: the file already holds it
  return platform::WriteFileReplacing(path, file);
}

}  // namespace settings
