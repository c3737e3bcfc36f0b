// The file operations on POSIX systems.
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <new>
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

namespace {

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ};

// Whether one of the signals DeferInterrupts holds back came meanwhile (SIGPIPE aside: a
// broken pipe is the write's own failure). A wait on a FIFO or a device gives up then,
// so a held-back interrupt never waits on a reader that may never come.
bool InterruptPending() {
  sigset_t pending;
  sigemptyset(&pending);
  if (::sigpending(&pending) != 0) return false;
  for (int sig : kInterrupts) {
    if (sig != SIGPIPE && sigismember(&pending, sig) == 1) return true;
  }
  return false;
}

// Waits up to a tenth of a second for fd to take bytes.
void WaitWritable(int fd) {
  pollfd p{fd, POLLOUT, 0};
  (void)::poll(&p, 1, 100);
}

}  // namespace

bool OpenExisting(const std::filesystem::path& path, File& file) {
  // Opened without blocking, so that a FIFO without a reader is waited for here, where
  // an interrupt that came meanwhile ends the wait.
  for (;;) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd >= 0) {
      file = fd;
      return true;
    }
    if (errno != ENXIO && errno != EINTR) return false;
    if (InterruptPending()) {
      errno = EINTR;
      return false;
    }
    const timespec pause{0, 20 * 1000 * 1000};
    ::nanosleep(&pause, nullptr);
  }
}

bool WriteAll(File file, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(static_cast<int>(file), data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A FIFO or device opened without blocking that cannot take more yet.
      if (InterruptPending()) {
        errno = EINTR;
        return false;
      }
      WaitWritable(static_cast<int>(file));
      continue;
    }
    if (n < 0) return false;
    if (n == 0) {
      errno = EIO;
      return false;
    }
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

std::vector<std::string> RegularFileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  std::filesystem::directory_iterator it(where, ec), end;
  try {
    for (; !ec && it != end; it.increment(ec)) {
      std::error_code kindError;
      if (!it->is_regular_file(kindError) || kindError) continue;
      const std::u8string name = it->path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
  } catch (const std::bad_alloc&) {
    names.clear();  // no cleaning this time
  }
  return names;
}

bool ProcessGone(unsigned long id) {
  const int error = errno;
  const bool gone = id > 0 && ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
  errno = error;
  return gone;
}

unsigned DeferInterrupts() {
  sigset_t set, old;
  sigemptyset(&set);
  sigemptyset(&old);
  for (int sig : kInterrupts) sigaddset(&set, sig);
  ::pthread_sigmask(SIG_BLOCK, &set, &old);
  unsigned before = 0;
  for (unsigned i = 0; i < std::size(kInterrupts); ++i) {
    if (sigismember(&old, kInterrupts[i]) == 1) before |= 1u << i;
  }
  return before;
}

void AllowInterrupts(unsigned before) {
  const int error = errno;
  sigset_t set;
  sigemptyset(&set);
  for (unsigned i = 0; i < std::size(kInterrupts); ++i) {
    if ((before & 1u << i) == 0) sigaddset(&set, kInterrupts[i]);
  }
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  errno = error;
}

}  // namespace native
}  // namespace platform
