// The file operations of the web page. Its files live in memory: the page puts the INI
// file and preset.dat there from the browser's storage, and the program reads, replaces
// and removes them as it does on a disk. There are no folders, links or devices: every
// name is a regular file or nothing. The page's module carries no file system of
// Emscripten's, whose JavaScript is most of the module's own.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "platform/file_io.h"
#include "platform/native.h"

namespace platform {

void SetStdoutBinary() {}

namespace native {

namespace {

// The files by name, and the files open for writing by their number. One page runs one
// program, as one computer has one disk.
struct MemoryFiles {
  std::map<std::string, std::string, std::less<>> files;
  std::map<File, std::string> writing;  // number -> the name written
  File next = 3;
};

MemoryFiles& Files() {
  static MemoryFiles files;
  return files;
}

// A file open for reading: its bytes as they were when it was opened.
struct Reading {
  std::string bytes;
  size_t at = 0;
};

ssize_t ReadSome(void* cookie, char* buffer, size_t size) {
  Reading& r = *static_cast<Reading*>(cookie);
  size_t n = std::min(size, r.bytes.size() - r.at);
  std::memcpy(buffer, r.bytes.data() + r.at, n);
  r.at += n;
  return static_cast<ssize_t>(n);
}

int CloseReading(void* cookie) {
  delete static_cast<Reading*>(cookie);
  return 0;
}

}  // namespace

std::FILE* OpenForReading(const std::filesystem::path& path) {
  auto it = Files().files.find(path.native());
  if (it == Files().files.end()) {
    errno = ENOENT;
    return nullptr;
  }
  Reading* reading = new (std::nothrow) Reading;
  if (reading == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  try {
    reading->bytes = it->second;
  } catch (const std::bad_alloc&) {
    delete reading;
    errno = ENOMEM;
    return nullptr;
  }
  cookie_io_functions_t io = {ReadSome, nullptr, nullptr, CloseReading};
  std::FILE* f = fopencookie(reading, "rb", io);
  if (f == nullptr) delete reading;
  return f;
}

CreateResult CreateNew(const std::filesystem::path& path, File& file) {
  MemoryFiles& m = Files();
  bool made = false;
  try {
    if (!m.files.emplace(path.native(), std::string()).second) return CreateResult::kExists;
    made = true;
    m.writing.emplace(m.next, path.native());
  } catch (const std::bad_alloc&) {
    if (made) m.files.erase(path.native());
    errno = ENOMEM;
    return CreateResult::kFailed;
  }
  file = m.next++;
  return CreateResult::kCreated;
}

TargetKind KindOf(const std::filesystem::path&) { return TargetKind::kReplaceable; }

bool OpenExisting(const std::filesystem::path& path, File& file) {
  MemoryFiles& m = Files();
  if (m.files.find(path.native()) == m.files.end()) {
    errno = ENOENT;
    return false;
  }
  try {
    m.writing.emplace(m.next, path.native());
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
  file = m.next++;
  return true;
}

bool WriteAll(File file, const char* data, size_t size) {
  MemoryFiles& m = Files();
  auto open = m.writing.find(file);
  if (open == m.writing.end()) {
    errno = EBADF;
    return false;
  }
  auto it = m.files.find(open->second);
  if (it == m.files.end()) {
    errno = ENOENT;  // removed while open
    return false;
  }
  try {
    it->second.append(data, size);
  } catch (const std::bad_alloc&) {
    errno = ENOSPC;  // memory is the disk here
    return false;
  }
  return true;
}

void CopyPermissions(const std::filesystem::path&, File) {}

bool FlushToDisk(File) { return true; }

bool Close(File file) {
  if (Files().writing.erase(file) == 0) {
    errno = EBADF;
    return false;
  }
  return true;
}

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  MemoryFiles& m = Files();
  auto it = m.files.find(from.native());
  if (it == m.files.end()) {
    errno = ENOENT;
    return false;
  }
  if (from.native() == to.native()) return true;
  try {
    m.files[to.native()].swap(it->second);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
  m.files.erase(it);
  return true;
}

void Remove(const std::filesystem::path& path) { Files().files.erase(path.native()); }

std::filesystem::path FollowLinks(const std::filesystem::path& path) { return path; }

unsigned long ProcessId() { return 1; }

bool ProcessGone(unsigned long) { return false; }

unsigned DeferInterrupts() { return 0; }

void AllowInterrupts(unsigned) {}

}  // namespace native
}  // namespace platform
