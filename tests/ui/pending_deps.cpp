// Stand-ins for the settings file, the preset loader and the program path until their
// implementations are merged; weak, so the real definitions win as soon as they link.
// Remove this file once they have landed.
#include <system_error>

#include "platform/program_path.h"
#include "presets/presets.h"
#include "settings/settings.h"

namespace {
std::filesystem::path gPendingProgramPath;
}

namespace platform {
__attribute__((weak)) std::filesystem::path ProgramFilePath() { return gPendingProgramPath; }
__attribute__((weak)) void OverrideProgramFilePath(const std::filesystem::path& path) {
  gPendingProgramPath = path;
}
}  // namespace platform

namespace settings {
__attribute__((weak)) void LoadSettings(Settings& s) { s = Settings{}; }
__attribute__((weak)) bool SaveSettings(const Settings&) { return true; }
}  // namespace settings

namespace presets {
__attribute__((weak)) const char* LoadPresets(PresetSelector& selector, const std::filesystem::path& path,
                                              const char*) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return "not found";
  selector.Reset();
  return nullptr;
}
__attribute__((weak)) void FreePresets(PresetSelector& selector) { selector.Reset(); }
}  // namespace presets
