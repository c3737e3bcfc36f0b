// The program's own path on Windows.
#include <windows.h>

#include <string>

#include "platform/native.h"

namespace platform::native {

std::filesystem::path ModuleFilePath() {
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
}

}  // namespace platform::native
