// Files in memory: the page's store and the tests' disk.
#include <cerrno>
#include <new>

#include "platform/files.h"

namespace platform {

bool MemoryFiles::Read(const std::filesystem::path& path, std::string& out, size_t limit) {
  // Cleared before any check, so each failure below leaves out empty.
  out.clear();
  auto it = files.find(KeyOf(path));
  if (it == files.end()) {
    errno = ENOENT;
    return false;
  }
  // The limit itself is allowed: with limit 10, a file of 10 bytes is read and one of 11 is
  // refused before anything is copied.
  if (it->second.size() > limit) {
    errno = EFBIG;
    return false;
  }
  try {
    out = it->second;
  } catch (const std::bad_alloc&) {
    out.clear();
    errno = ENOMEM;
    return false;
  }
  return true;
}

CreateResult MemoryFiles::CreateNew(const std::filesystem::path& path, FileHandle& file) {
  bool made = false;
  try {
    // emplace leaves an existing file's bytes untouched.
    if (!files.emplace(KeyOf(path), std::string()).second) return CreateResult::kExists;
    made = true;
    writing_.emplace(next_, KeyOf(path));
  } catch (const std::bad_alloc&) {
    // If the file was added but its handle could not be, the file goes again, so a failed call
    // leaves no empty file behind.
    if (made) files.erase(KeyOf(path));
    errno = ENOMEM;
    return CreateResult::kFailed;
  }
  // The number moves on only after success and is not given out again, so a closed handle is not
  // mistaken for a newer one.
  file = next_++;
  return CreateResult::kCreated;
}

bool MemoryFiles::OpenExisting(const std::filesystem::path& path, FileHandle& file) {
  if (files.find(KeyOf(path)) == files.end()) {
    errno = ENOENT;
    return false;
  }
  try {
    writing_.emplace(next_, KeyOf(path));
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
  file = next_++;
  return true;
}

bool MemoryFiles::Write(FileHandle file, const char* data, size_t size) {
  auto open = writing_.find(file);
  if (open == writing_.end()) {
    errno = EBADF;
    return false;
  }
  // A handle stands for a name, not for the bytes, so the file is looked up anew at each write.
  auto it = files.find(open->second);
  if (it == files.end()) {
    errno = ENOENT;  // removed while open
    return false;
  }
  size_t take = size;
  // With writeLimit 10, a write of 6 leaves 4; the next write of 6 stores 4 bytes, leaves 0 and
  // fails with ENOSPC, a partial write as on a full disk.
  if (writeLimit >= 0 && static_cast<unsigned long long>(writeLimit) < take) take = static_cast<size_t>(writeLimit);
  try {
    it->second.append(data, take);
  } catch (const std::bad_alloc&) {
    errno = ENOSPC;  // memory is the disk here
    return false;
  }
  if (writeLimit >= 0) writeLimit -= static_cast<long long>(take);
  if (take < size) {
    errno = ENOSPC;
    return false;
  }
  return true;
}

bool MemoryFiles::Flush(FileHandle file) {
  if (writing_.find(file) == writing_.end()) {
    errno = EBADF;
    return false;
  }
  // Runs before failFlush is tested, so the callback can still set it for this same flush.
  if (onFlush) onFlush();
  if (failFlush) {
    errno = EIO;
    return false;
  }
  return true;
}

bool MemoryFiles::Close(FileHandle file) {
  // The bytes were stored by Write already; closing only forgets the handle.
  if (writing_.erase(file) == 0) {
    errno = EBADF;
    return false;
  }
  return true;
}

bool MemoryFiles::RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto it = files.find(KeyOf(from));
  if (it == files.end()) {
    errno = ENOENT;
    return false;
  }
  if (failRename) {
    errno = EIO;
    return false;
  }
  // Without this the swap would do nothing and the erase below would remove the file itself.
  if (KeyOf(from) == KeyOf(to)) return true;
  try {
    // Adding the new name is the step that can run out of memory, and it comes before from is
    // touched. The swap then moves the bytes without copying, and any old bytes of to leave with
    // from's entry.
    files[KeyOf(to)].swap(it->second);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
  files.erase(it);
  return true;
}

std::vector<std::string> MemoryFiles::RegularFileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) {
    const std::filesystem::path p(std::u8string(name.begin(), name.end()));
    // Folders exist only as the spelling of names: "a/b" is in "a", and a bare "b" is in the empty
    // path, not in ".".
    if (p.parent_path() == folder) {
      const std::u8string file = p.filename().u8string();
      names.emplace_back(file.begin(), file.end());
    }
  }
  return names;
}

}  // namespace platform
