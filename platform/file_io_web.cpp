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
#include "platform/files.h"
#include "platform/native.h"

namespace platform {

void SetStdoutBinary() {}

namespace native {

namespace {

// The page's files. One page runs one program, as one computer has one disk.
MemoryFiles& Store() {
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
  Reading* reading = new (std::nothrow) Reading;
  if (reading == nullptr) {
    errno = ENOMEM;
    return nullptr;
  }
  if (!Store().Read(path, reading->bytes, std::string().max_size())) {
    delete reading;
    return nullptr;
  }
  cookie_io_functions_t io = {ReadSome, nullptr, nullptr, CloseReading};
  std::FILE* f = fopencookie(reading, "rb", io);
  if (f == nullptr) delete reading;
  return f;
}

CreateResult CreateNew(const std::filesystem::path& path, File& file) { return Store().CreateNew(path, file); }

TargetKind KindOf(const std::filesystem::path& path) { return Store().KindOf(path); }

bool OpenExisting(const std::filesystem::path& path, File& file) { return Store().OpenExisting(path, file); }

bool WriteAll(File file, const char* data, size_t size) { return Store().Write(file, data, size); }

void CopyPermissions(const std::filesystem::path&, File) {}

bool FlushToDisk(File file) { return Store().Flush(file); }

bool Close(File file) { return Store().Close(file); }

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  return Store().RenameOver(from, to);
}

void Remove(const std::filesystem::path& path) { Store().Remove(path); }

std::filesystem::path FollowLinks(const std::filesystem::path& path) { return path; }

unsigned long ProcessId() { return 1; }

std::vector<std::string> RegularFileNames(const std::filesystem::path& folder) {
  return Store().RegularFileNames(folder);
}

bool ProcessGone(unsigned long) { return false; }

unsigned DeferInterrupts() { return 0; }

void AllowInterrupts(unsigned) {}

}  // namespace native
}  // namespace platform
