#include "platform/file_io.h"

#include <cstdio>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace platform {

long long gWriteLimitForTests = -1;

namespace {

std::FILE* OpenFile(const std::filesystem::path& path, bool write) {
#ifdef _WIN32
  return _wfopen(path.c_str(), write ? L"wb" : L"rb");
#else
  return std::fopen(path.c_str(), write ? "wb" : "rb");
#endif
}

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef _WIN32
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
  return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

bool FlushToDisk(std::FILE* f) {
  if (std::fflush(f) != 0) return false;
#ifdef _WIN32
  return true;
#else
  return fsync(fileno(f)) == 0;
#endif
}

}  // namespace

bool ReadFileBytes(const std::filesystem::path& path, std::string& out) {
  out.clear();
  std::FILE* f = OpenFile(path, false);
  if (f == nullptr) return false;
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
  std::filesystem::path temp = path;
  temp += ".tmp";
  std::FILE* f = OpenFile(temp, true);
  if (f == nullptr) return false;
  size_t want = bytes.size();
  bool ok = true;
  if (gWriteLimitForTests >= 0 && static_cast<unsigned long long>(gWriteLimitForTests) < want) {
    want = static_cast<size_t>(gWriteLimitForTests);
    ok = false;
  }
  if (want > 0 && std::fwrite(bytes.data(), 1, want, f) != want) ok = false;
  if (!FlushToDisk(f)) ok = false;
  if (std::fclose(f) != 0) ok = false;
  if (ok) ok = RenameOver(temp, path);
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(temp, ec);
  }
  return ok;
}

}  // namespace platform
