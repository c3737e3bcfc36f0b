#include "platform/file_io.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <new>
#include <system_error>
#include <string>
#include <utility>

#include "platform/native.h"

namespace platform {

namespace {

// A number for a temporary name: the time, the processor clock, the process, a count of
// the names made so far in this process and the attempt, mixed (splitmix64) so that
// names do not run in sequence. Exclusive creation makes the name safe; this only makes
// a clash rare.
uint64_t NameNumber(unsigned attempt) {
  static std::atomic<uint64_t> made{0};
  uint64_t x = static_cast<uint64_t>(std::time(nullptr)) * 1000003u + static_cast<uint64_t>(std::clock());
  x ^= (made.fetch_add(1) << 40) ^ (uint64_t{attempt} << 20) ^ (uint64_t{native::ProcessId()} << 44);
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A temporary's name: "reelbo-" and 12 hex digits, the first 6 the creating process's id
// (000000 when it needs more), the other 6 from NameNumber, then ".tmp".
constexpr unsigned long kLargestNamedProcess = 0xFFFFFF;
constexpr size_t kTemporaryNameSize = 23;

bool ParseTemporaryName(const std::string& name, unsigned long& process) {
  if (name.size() != kTemporaryNameSize || name.rfind("reelbo-", 0) != 0 || name.substr(19) != ".tmp") return false;
  process = 0;
  for (size_t i = 7; i < 19; ++i) {
    const char c = name[i];
    const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    if (i < 13) process = process * 16 + static_cast<unsigned long>(digit);
  }
  return true;
}

// Removes the temporaries that runs killed before they could clean up left in folder:
// those whose process is gone. One of a process that still runs (or may: another
// user's, or one whose id the name cannot hold) is never touched.
void RemoveLeftTemporaries(Files& files, const std::filesystem::path& folder) {
  const int error = errno;
  for (const std::string& name : files.RegularFileNames(folder)) {
    unsigned long process = 0;
    if (!ParseTemporaryName(name, process) || process == 0 || process == files.ProcessId() ||
        !files.ProcessGone(process)) {
      continue;
    }
    files.Remove(folder / std::filesystem::path(std::u8string(name.begin(), name.end())));
  }
  errno = error;
}

// Creates a temporary file (the name above) exclusively in target's folder; a name that
// is taken is passed over for another. The name is short whatever the target's is, so a
// target whose name is near the file system's limit still gets one.
bool CreateTemporary(Files& files, const std::filesystem::path& target, std::filesystem::path& temp,
                     FileHandle& file) {
  char name[32];
  const unsigned long self = files.ProcessId();
  const unsigned long process = self <= kLargestNamedProcess ? self : 0;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::snprintf(name, sizeof name, "reelbo-%06lx%06llx.tmp", process,
                  static_cast<unsigned long long>(NameNumber(attempt) & 0xFFFFFFull));
    temp = target.parent_path() / name;
    switch (files.CreateNew(temp, file)) {
      case CreateResult::kCreated:
        return true;
      case CreateResult::kExists:
        continue;
      case CreateResult::kFailed:
        return false;
    }
  }
  errno = EEXIST;
  return false;
}

// Removes a file, keeping errno as the failure that led here set it.
void RemoveKeepingErrno(Files& files, const std::filesystem::path& path) {
  const int error = errno;
  files.Remove(path);
  errno = error;
}

// Writes bytes into a new temporary file beside target; false (nothing left) on failure.
bool WriteTemporary(Files& files, const std::filesystem::path& target, std::string_view bytes,
                    std::filesystem::path& temp) {
  FileHandle file;
  if (!CreateTemporary(files, target, temp, file)) return false;
  bool ok = files.Write(file, bytes.data(), bytes.size());
  if (ok) {
    files.CopyPermissions(target, file);
    ok = files.Flush(file);
  }
  if (!files.Close(file)) ok = false;
  if (!ok) RemoveKeepingErrno(files, temp);
  return ok;
}

bool WriteInPlace(Files& files, const std::filesystem::path& target, std::string_view bytes) {
  FileHandle file;
  if (!files.OpenExisting(target, file)) return false;
  bool ok = files.Write(file, bytes.data(), bytes.size());
  if (!files.Close(file) && ok) ok = false;
  return ok;
}

// The computer's file system, through the platform's own calls.
class Disk final : public Files {
 public:
  bool Read(const std::filesystem::path& path, std::string& out, size_t limit) override;
  TargetKind KindOf(const std::filesystem::path& path) override { return native::KindOf(path); }
  std::filesystem::path FollowLinks(const std::filesystem::path& path) override { return native::FollowLinks(path); }
  CreateResult CreateNew(const std::filesystem::path& path, FileHandle& file) override {
    return native::CreateNew(path, file);
  }
  bool OpenExisting(const std::filesystem::path& path, FileHandle& file) override {
    return native::OpenExisting(path, file);
  }
  bool Write(FileHandle file, const char* data, size_t size) override { return native::WriteAll(file, data, size); }
  void CopyPermissions(const std::filesystem::path& model, FileHandle file) override {
    native::CopyPermissions(model, file);
  }
  bool Flush(FileHandle file) override { return native::FlushToDisk(file); }
  bool Close(FileHandle file) override { return native::Close(file); }
  bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) override {
    return native::RenameOver(from, to);
  }
  void Remove(const std::filesystem::path& path) override { native::Remove(path); }
  std::vector<std::string> RegularFileNames(const std::filesystem::path& folder) override {
    return native::RegularFileNames(folder);
  }
  unsigned long ProcessId() override { return native::ProcessId(); }
  bool ProcessGone(unsigned long id) override { return native::ProcessGone(id); }
  unsigned DeferInterrupts() override { return native::DeferInterrupts(); }
  void AllowInterrupts(unsigned before) override { native::AllowInterrupts(before); }
};

}  // namespace

Files& DiskFiles() {
  static Disk disk;  // holds no state
  return disk;
}

bool ReadFileBytes(Files& files, const std::filesystem::path& path, std::string& out, size_t limit) {
  return files.Read(path, out, limit);
}

bool Disk::Read(const std::filesystem::path& path, std::string& out, size_t limit) {
  out.clear();
  std::FILE* f = native::OpenForReading(path);
  if (f == nullptr) return false;
  bool ok = true;
  errno = 0;
  try {
    char buffer[8192];
    size_t n;
    while (ok && (n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
      if (n > limit - out.size()) {
        errno = EFBIG;
        ok = false;
      } else {
        out.append(buffer, n);
      }
    }
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    ok = false;
  }
  if (ok && std::ferror(f) != 0) {
    if (errno == 0) errno = EIO;
    ok = false;
  }
  const int error = errno;
  std::fclose(f);
  if (!ok) {
    out.clear();
    errno = error;
  }
  return ok;
}

bool StagedFiles::Stage(const std::filesystem::path& path, std::string_view bytes) {
  if (!deferring_) {
    interruptsBefore_ = files_.DeferInterrupts();
    deferring_ = true;
  }
  const bool ok = StageOne(path, bytes);
  if (staged_.empty()) AllowInterruptsAgain();
  return ok;
}

void StagedFiles::AllowInterruptsAgain() {
  if (!deferring_) return;
  deferring_ = false;
  files_.AllowInterrupts(interruptsBefore_);
}

bool StagedFiles::StageOne(const std::filesystem::path& path, std::string_view bytes) {
  switch (files_.KindOf(path)) {
    case TargetKind::kFolder:
      errno = EISDIR;
      return false;
    case TargetKind::kInPlace:
      try {
        staged_.push_back({path, {}, std::string(bytes)});
      } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return false;
      }
      return true;
    case TargetKind::kReplaceable:
      break;
  }
  Staged entry;
  try {
    entry.target = files_.FollowLinks(path);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
  if (entry.target.empty()) return false;
  RemoveLeftTemporaries(files_, entry.target.parent_path());
  if (!WriteTemporary(files_, entry.target, bytes, entry.temp)) return false;
  try {
    staged_.push_back(std::move(entry));
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    files_.Remove(entry.temp);
    return false;
  }
  return true;
}

bool StagedFiles::Commit() {
  bool ok = true;
  for (const Staged& s : staged_) {
    if (s.temp.empty() && !WriteInPlace(files_, s.target, s.bytes)) {
      ok = false;
      break;
    }
  }
  for (Staged& s : staged_) {
    if (!ok) break;
    if (s.temp.empty()) continue;
    if (!files_.RenameOver(s.temp, s.target)) {
      ok = false;
      break;
    }
    s.temp.clear();  // renamed: nothing left to remove
  }
  Discard();
  return ok;
}

void StagedFiles::Discard() {
  for (const Staged& s : staged_) {
    if (!s.temp.empty()) RemoveKeepingErrno(files_, s.temp);
  }
  staged_.clear();
  AllowInterruptsAgain();
}

void RemoveFile(const std::filesystem::path& path) { DiskFiles().Remove(path); }

bool WriteFileReplacing(Files& files, const std::filesystem::path& path, std::string_view bytes) {
  StagedFiles staged(files);
  return staged.Stage(path, bytes) && staged.Commit();
}

}  // namespace platform
