// The file operations on Windows, through the wide (UTF-16) functions so that paths
// with any name work.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <new>
#include <system_error>
#include <string>

#include "platform/file_io.h"
#include "platform/native.h"

namespace platform {

// In text mode, the C runtime's default for stdout, each LF would go out as CR LF; binary mode
// passes the bytes unchanged.
void SetStdoutBinary() { _setmode(_fileno(stdout), _O_BINARY); }

namespace native {

namespace {

// errno for the last Win32 failure, so callers can report it as on POSIX.
void SetErrnoFromLastError() {
  // GetLastError keeps its value only until a later Win32 call on the thread changes it, so this
  // runs straight after the call that failed, before any cleanup.
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      errno = ENOENT;
      break;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      errno = EACCES;
      break;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      errno = EEXIST;
      break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      errno = ENOSPC;
      break;
    default:
      errno = EIO;
  }
}

// File is an intptr_t, as wide as a HANDLE, so the cast there and back loses nothing.
HANDLE Handle(File file) { return reinterpret_cast<HANDLE>(file); }

}  // namespace

std::FILE* OpenForReading(const std::filesystem::path& path) { return _wfopen(path.c_str(), L"rb"); }

CreateResult CreateNew(const std::filesystem::path& path, File& file) {
  // Others may read it (the name is ours alone), never write or remove it.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Kept in a local because the result depends on the Win32 code: a name already taken is told
    // apart from every other failure.
    DWORD error = GetLastError();
    SetErrnoFromLastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? CreateResult::kExists : CreateResult::kFailed;
  }
  // Set only on success; from here the caller owns the handle and ends it with Close.
  file = reinterpret_cast<File>(h);
  return CreateResult::kCreated;
}

TargetKind KindOf(const std::filesystem::path& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing name would pass
  // for a folder. Folders are sorted out before the open below, which would succeed on them and
  // report a disk type.
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return TargetKind::kFolder;
  // A device (NUL, CON, a serial port) or a pipe is no file on a disk. Opened without
  // any access only to ask.
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return TargetKind::kReplaceable;
  const DWORD type = GetFileType(h);
  CloseHandle(h);
  return type == FILE_TYPE_DISK ? TargetKind::kReplaceable : TargetKind::kInPlace;
}

bool OpenExisting(const std::filesystem::path& path, File& file) {
  // Unlike CreateNew this also shares writing, so a program that already has the file open for
  // writing does not by itself make the open fail.
  HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    SetErrnoFromLastError();
    return false;
  }
  file = reinterpret_cast<File>(h);
  return true;
}

bool WriteAll(File file, const char* data, size_t size) {
  while (size > 0) {
    // WriteFile counts in a 32-bit DWORD, so a larger size goes in pieces of at most 1 GiB: 2.5
    // GiB takes rounds of 1, 1 and 0.5.
    DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    // A call that succeeds but writes nothing also counts as a failure, or the loop would never
    // end.
    if (!WriteFile(Handle(file), data, chunk, &written, nullptr) || written == 0) {
      SetErrnoFromLastError();
      return false;
    }
    // Advances by what was written, not by chunk, so a short write goes on from where it stopped.
    data += written;
    size -= written;
  }
  return true;
}

void CopyPermissions(const std::filesystem::path&, File) {}

bool FlushToDisk(File file) {
  // FlushFileBuffers needs a handle with write access, which both CreateNew and OpenExisting ask
  // for.
  if (FlushFileBuffers(Handle(file))) return true;
  SetErrnoFromLastError();
  return false;
}

bool Close(File file) {
  if (CloseHandle(Handle(file))) return true;
  SetErrnoFromLastError();
  return false;
}

bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  // Write-through holds the return until the move is on the disk. Copying is not allowed for, so a
  // move to another volume fails instead of turning into a copy that could stop halfway.
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
  SetErrnoFromLastError();
  return false;
}

// The result is dropped and errno is not set, so a removal during cleanup keeps the errno of the
// failure before it.
void Remove(const std::filesystem::path& path) { DeleteFileW(path.c_str()); }

std::filesystem::path FollowLinks(const std::filesystem::path& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) return path;
  // A link: the file it ends at, as the system resolves it. A link whose target does
  // not open is replaced itself.
  HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return path;
  std::wstring buffer(MAX_PATH, L'\0');
  // The call returns the length without the terminator when the path fits, and the size needed
  // with it when it does not. For a path of 300 characters the first call gives 301, the buffer
  // grows to 302, the second call gives 300 and the text is trimmed to that.
  DWORD n = GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
  if (n >= buffer.size()) {
    buffer.resize(n + 1);
    n = GetFinalPathNameByHandleW(h, buffer.data(), static_cast<DWORD>(buffer.size()), FILE_NAME_NORMALIZED);
  }
  CloseHandle(h);
  // Zero is a failure, and a length still too large means the path grew between the two calls;
  // either way the link's own path is used.
  if (n == 0 || n >= buffer.size()) return path;
  buffer.resize(n);
  return std::filesystem::path(buffer);
}

unsigned long ProcessId() { return GetCurrentProcessId(); }

std::vector<std::string> RegularFileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // An empty folder, as a bare file name's parent path gives, means the current one, which
  // directory_iterator needs spelled out.
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  std::filesystem::directory_iterator it(where, ec), end;
  try {
    // An error from opening the folder skips the loop; one from a later step ends it with the
    // names found so far.
    for (; !ec && it != end; it.increment(ec)) {
      std::error_code kindError;
      if (!it->is_regular_file(kindError) || kindError) continue;
      // Through u8string the name is UTF-8 whatever the system's code page, which string() would
      // depend on.
      const std::u8string name = it->path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
  } catch (const std::bad_alloc&) {
    names.clear();  // no cleaning this time
  }
  return names;
}

bool ProcessGone(unsigned long) { return false; }

unsigned DeferInterrupts() { return 0; }

void AllowInterrupts(unsigned) {}

}  // namespace native
}  // namespace platform
