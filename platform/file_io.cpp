#include "platform/file_io.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>

#include "platform/native.h"

namespace platform {

thread_local long long gWriteLimitForTests = -1;
thread_local bool (*gFlushForTests)(intptr_t file) = nullptr;

namespace {

// A number for a temporary name: the time, the processor clock, a count of the names
// made so far in this process and the attempt, mixed (splitmix64) so that names do not
// run in sequence. Exclusive creation makes the name safe; this only makes a clash rare.
uint64_t NameNumber(unsigned attempt) {
  static std::atomic<uint64_t> made{0};
  uint64_t x = static_cast<uint64_t>(std::time(nullptr)) * 1000003u + static_cast<uint64_t>(std::clock());
  x ^= (made.fetch_add(1) << 40) ^ (uint64_t{attempt} << 20);
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Creates "<target>.<pid>-<random>.tmp" exclusively beside target; a name that is
// taken is passed over for another.
bool CreateTemporary(const std::filesystem::path& target, std::filesystem::path& temp, native::File& file) {
  char suffix[48];
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::snprintf(suffix, sizeof suffix, ".%lu-%016llx.tmp", native::ProcessId(),
                  static_cast<unsigned long long>(NameNumber(attempt)));
    temp = target;
    temp += suffix;
    switch (native::CreateNew(temp, file)) {
      case native::CreateResult::Created:
        return true;
      case native::CreateResult::Exists:
        continue;
      case native::CreateResult::Failed:
        return false;
    }
  }
  errno = EEXIST;
  return false;
}

}  // namespace

bool FlushFileToDisk(intptr_t file) { return native::FlushToDisk(file); }

bool ReadFileBytes(const std::filesystem::path& path, std::string& out) {
  out.clear();
  std::FILE* f = native::OpenForReading(path);
  if (f == nullptr) return false;
  char buffer[8192];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
  bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
  const std::filesystem::path target = native::FollowLinks(path);
  if (target.empty()) return false;
  std::filesystem::path temp;
  native::File file;
  if (!CreateTemporary(target, temp, file)) return false;
  size_t want = bytes.size();
  bool ok = true;
  if (gWriteLimitForTests >= 0 && static_cast<unsigned long long>(gWriteLimitForTests) < want) {
    want = static_cast<size_t>(gWriteLimitForTests);
  }
  if (!native::WriteAll(file, bytes.data(), want)) ok = false;
  if (want < bytes.size()) {
    ok = false;
    errno = ENOSPC;
  }
  if (ok) {
    native::CopyPermissions(target, file);
    ok = gFlushForTests != nullptr ? gFlushForTests(file) : FlushFileToDisk(file);
  }
  if (!native::Close(file)) ok = false;
  if (ok) ok = native::RenameOver(temp, target);
  if (!ok) {
    const int error = errno;
    native::Remove(temp);
    errno = error;
  }
  return ok;
}

}  // namespace platform
