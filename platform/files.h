// The seam between the program and its files: every read and every staged write of a
// file goes through a Files, passed in. DiskFiles() is the computer's own file system;
// a MemoryFiles holds its files in memory (the page's store, the tests), and can be told
// to fail as a full disk, a failed flush or a failed rename would.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file open for writing through a Files: a number of its own.
using FileHandle = intptr_t;

enum class CreateResult { kCreated, kExists, kFailed };

// What a write to a name meets: a regular file, nothing yet, or a name that cannot be
// looked at (the write will say why) are replaced through a temporary file; any other
// file (a FIFO, a device) is written in place; a folder is refused.
enum class TargetKind { kReplaceable, kInPlace, kFolder };

// The operations the reading and the safe replacement of files are built from
// (file_io.h). Each failure sets errno.
class Files {
 public:
  virtual ~Files() = default;

  // Reads the whole file into out, at most limit bytes: false with errno EFBIG beyond;
  // out is empty after any failure.
  virtual bool Read(const std::filesystem::path& path, std::string& out, size_t limit) = 0;

  virtual TargetKind KindOf(const std::filesystem::path& path) = 0;
  // The file a chain of symbolic links starting at path ends at; empty when it loops.
  virtual std::filesystem::path FollowLinks(const std::filesystem::path& path) = 0;
  // Creates path for writing only when nothing has that name yet.
  virtual CreateResult CreateNew(const std::filesystem::path& path, FileHandle& file) = 0;
  // Opens an existing file for writing in place, neither creating nor truncating it.
  virtual bool OpenExisting(const std::filesystem::path& path, FileHandle& file) = 0;
  virtual bool Write(FileHandle file, const char* data, size_t size) = 0;
  // Gives file the permissions of the existing file model, where files have them.
  virtual void CopyPermissions(const std::filesystem::path& model, FileHandle file) = 0;
  // Flushes the file's data to where it is kept for good.
  virtual bool Flush(FileHandle file) = 0;
  virtual bool Close(FileHandle file) = 0;
  // Renames from over to in one step, replacing an existing to.
  virtual bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual void Remove(const std::filesystem::path& path) = 0;

  // The names of the regular files in folder, in UTF-8 (for the temporaries runs killed
  // outright left behind).
  virtual std::vector<std::string> RegularFileNames(const std::filesystem::path& folder) = 0;
  // The id of this process, and whether the process of an id has ended for certain.
  virtual unsigned long ProcessId() = 0;
  virtual bool ProcessGone(unsigned long id) = 0;

  // Holds back the signals that end a program from outside while files are staged, and
  // lets them through again (DeferInterrupts, AllowInterrupts in native.h).
  virtual unsigned DeferInterrupts() { return 0; }
  virtual void AllowInterrupts(unsigned) {}
};

// The computer's file system (on the web: the page's store). Holds no state of its own.
Files& DiskFiles();

// Files in memory, by name: no folders, links or devices; every name is a regular file
// or nothing. The faults are for tests: writeLimit bytes are stored in all (negative:
// no limit), then every write fails with ENOSPC; failFlush and failRename make those
// steps fail (EIO). onFlush, when set, runs at every flush (a test looks at the files
// then).
class MemoryFiles final : public Files {
 public:
  // The files by name: a path's UTF-8 text as it is spelled (KeyOf).
  std::map<std::string, std::string, std::less<>> files;
  static std::string KeyOf(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
  }
  long long writeLimit = -1;
  bool failFlush = false;
  bool failRename = false;
  std::function<void()> onFlush;

  bool Read(const std::filesystem::path& path, std::string& out, size_t limit) override;
  TargetKind KindOf(const std::filesystem::path&) override { return TargetKind::kReplaceable; }
  std::filesystem::path FollowLinks(const std::filesystem::path& path) override { return path; }
  CreateResult CreateNew(const std::filesystem::path& path, FileHandle& file) override;
  bool OpenExisting(const std::filesystem::path& path, FileHandle& file) override;
  bool Write(FileHandle file, const char* data, size_t size) override;
  void CopyPermissions(const std::filesystem::path&, FileHandle) override {}
  bool Flush(FileHandle file) override;
  bool Close(FileHandle file) override;
  bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) override;
  void Remove(const std::filesystem::path& path) override { files.erase(KeyOf(path)); }
  std::vector<std::string> RegularFileNames(const std::filesystem::path& folder) override;
  unsigned long ProcessId() override { return 1; }
  bool ProcessGone(unsigned long) override { return false; }

 private:
  std::map<FileHandle, std::string> writing_;  // handle -> the name written
  FileHandle next_ = 3;
};

}  // namespace platform
