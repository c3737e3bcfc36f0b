// The file operations on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/file_io.h"
#include "platform/native.h"

namespace platform {

void SetStdoutBinary() {}

namespace native {

std::FILE* OpenForReading(const std::filesystem::path& path) { return std::fopen(path.c_str(), "rb"); }

CreateResult CreateNew(const std::filesystem::path& path, File& file) {
  // O_EXCL also refuses a symbolic link under that name, even a dangling one; the umask narrows
  // 0666.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST ? CreateResult::kExists : CreateResult::kFailed;
  file = fd;
  return CreateResult::kCreated;
}

TargetKind KindOf(const std::filesystem::path& path) {
  struct stat st;
  // stat follows links, so a link to a device counts as the device.
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return TargetKind::kReplaceable;
  return S_ISDIR(st.st_mode) ? TargetKind::kFolder : TargetKind::kInPlace;
}

bool OpenExisting(const std::filesystem::path& path, File& file) {
  // Without O_NOCTTY, opening a terminal could make it the process's controlling terminal.
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  file = fd;
  return true;
}

bool WriteAll(File file, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(static_cast<int>(file), data, size);
    // Interrupted before any byte was taken, so the same range is tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // A zero return sets no errno and would loop forever, so it becomes an error here.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    // A write may take only part: of 10 bytes with 4 taken, the next round sends the last 6.
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

void CopyPermissions(const std::filesystem::path& model, File file) {
  struct stat st;
  // The mask drops the file type bits (0100644 becomes 0644); fchmod ignores the umask, and its
  // failure is not reported.
  if (::stat(model.c_str(), &st) == 0) (void)::fchmod(static_cast<int>(file), st.st_mode & 07777);
}

bool FlushToDisk(File file) { return ::fsync(static_cast<int>(file)) == 0; }

bool Close(File file) { return ::close(static_cast<int>(file)) == 0; }

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

void Remove(const std::filesystem::path& path) { ::unlink(path.c_str()); }

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  std::filesystem::path p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    // A missing name ends the walk too, so a dangling link yields its target's name.
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return p;
    std::error_code ec;
    std::filesystem::path to = std::filesystem::read_symlink(p, ec);
    if (ec) return p;
    // A relative target counts from the link's own folder: /a/l pointing to ../b/f gives
    // /a/../b/f.
    p = to.is_absolute() ? to : p.parent_path() / to;
  }
  errno = ELOOP;
  return {};
}

unsigned long ProcessId() { return static_cast<unsigned long>(::getpid()); }

}  // namespace native
}  // namespace platform
