#include "platform/program_path.h"

#include <string>

#ifdef _WIN32
#include <windows.h>
#elif !defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace platform {

namespace {
std::filesystem::path& Override() {
  static std::filesystem::path path;
  return path;
}
}  // namespace

void OverrideProgramFilePath(const std::filesystem::path& path) { Override() = path; }

std::filesystem::path ProgramFilePath() {
  if (!Override().empty()) return Override();
#ifdef _WIN32
  // The module path in UTF-16, grown until it fits (long paths may exceed MAX_PATH).
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return std::filesystem::path(buffer);
    }
    if (buffer.size() >= 32768) return {};
    buffer.resize(buffer.size() * 2);
  }
#elif defined(__EMSCRIPTEN__)
  // The web page has no program file: a fixed place in the in-memory file system, where
  // the page puts the INI file and preset.dat from the browser's storage.
  return "/reelbo/reelbo.exe";
#else
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      return std::filesystem::path(buffer);
    }
    if (buffer.size() >= 65536) return {};
    buffer.resize(buffer.size() * 2);
  }
#endif
}

}  // namespace platform
