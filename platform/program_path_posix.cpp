// The program's own path on Linux.
#include <unistd.h>

#include <string>

#include "platform/native.h"

namespace platform::native {

std::filesystem::path ModuleFilePath() {
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    // readlink cuts a long target without an error and adds no NUL, so a full buffer may hold a
    // truncated path: 256 bytes into 256 means another try with 512.
    if (static_cast<size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<size_t>(n));
      return std::filesystem::path(buffer);
    }
    if (buffer.size() >= 65536) return {};
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace platform::native
