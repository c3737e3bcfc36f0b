#include "settings/settings.h"

#include <cstring>
#include <string>
#include <system_error>

#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/ini.h"
#include "platform/program_path.h"
#include "reelbo_version.h"

namespace settings {

namespace {

constexpr const char* kSection = sj<"リール坊">;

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
  for (const Key& k : kKeys) {
    if (k.number != nullptr) {
      s.*k.number = platform::IniReadNumber(file, kSection, k.name, defaults.*k.number);
      continue;
    }
    std::string preset = platform::IniReadText(file, kSection, k.name, "", kPresetTextSize);
    std::memset(s.szPreset, 0, sizeof s.szPreset);
    std::memcpy(s.szPreset, preset.data(), preset.size());
  }
}

void WriteSettingsText(std::string& file, const Settings& s) {
  platform::IniSetKey(file, kSection, "Version", REELBO_VERSION_TEXT);
  for (const Key& k : kKeys) {
    if (k.number != nullptr) {
      platform::IniSetKey(file, kSection, k.name, std::to_string(s.*k.number));
    } else {
      platform::IniSetKey(file, kSection, k.name, std::string_view(s.szPreset, strnlen(s.szPreset, kPresetTextSize - 1)));
    }
  }
}

const Key* FindKey(std::string_view name) {
  for (const Key& k : kKeys) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

void HoldAsDialog(Settings& s) {
  for (const Key& k : kKeys) {
    if (k.number != nullptr) s.*k.number = HeldValue(s.*k.number, k.held, k.range);
  }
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
