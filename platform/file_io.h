// Whole-file reading and safe replacement of files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace platform {

// Reads the whole file into out, at most limit bytes. False when it cannot be opened or
// read (errno tells which), and false with errno EFBIG when it holds more than limit
// bytes: at most limit + 1 bytes are read, so an endless device (/dev/zero) ends at once.
// out is empty after any failure.
bool ReadFileBytes(Files& files, const std::filesystem::path& path, std::string& out, size_t limit);
inline bool ReadFileBytes(const std::filesystem::path& path, std::string& out, size_t limit) {
  return ReadFileBytes(DiskFiles(), path, out, limit);
}

// The bound of a read whose caller names none: 64 MiB. Readers of a known kind of file
// pass their own (settings::ReadSettingsFile, presets::ReadPresetFile).
constexpr size_t kDefaultReadLimit = size_t{64} << 20;
inline bool ReadFileBytes(const std::filesystem::path& path, std::string& out) {
  return ReadFileBytes(path, out, kDefaultReadLimit);
}

// Files written together (through files, the disk unless another is given): either every one of them gets its new bytes, or none is
// touched (up to the rare failed rename, below).
//
// Stage writes one file's bytes. A regular file, a name where nothing is yet, or a
// symbolic link to either, gets them in a new file beside the target (in the folder of
// the file a link ends at), under a short name of its own ("reelbo-<12 hex digits>.tmp",
// the first 6 the process's id; created exclusively, so two programs saving at once
// never share one), with the target's permissions; its data is flushed to the disk.
// Before that, the temporaries in that folder whose process is gone (a run killed
// before it could remove them) are removed. A target that is not a regular
// file (a FIFO, a character device such as /dev/null or /dev/full, /dev/stdout on a pipe,
// NUL or CON on Windows) is not opened yet: its bytes are kept and written to it in place
// at Commit, as cp and tee write. False on any failure (errno tells which); what that
// call made is removed, and the files staged before stay staged.
//
// Commit writes the kept bytes to the targets that are not regular files, in staging
// order, then renames every temporary file over its target (each rename one step; a link
// stays a link). It stops at the first failure and returns false (errno tells which):
// every temporary file not yet renamed is removed, so no regular target is touched when
// a write fails; only a rename failing after another succeeded (a target replaced by a
// folder meanwhile) leaves the earlier ones replaced. Either way nothing stays staged.
//
// The destructor, and Discard, remove every temporary file of a set not committed. The
// caller stages a target once per set.
//
// From the first Stage until the set is committed or discarded, the signals that end a
// program from outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGXFSZ) are held back
// on this thread, so one of them never lands between two renames or leaves a temporary
// behind: it acts once every file is in place or removed. Only what cannot be caught
// (SIGKILL, a power cut) can end a set halfway.
class StagedFiles {
 public:
  explicit StagedFiles(Files& files = DiskFiles()) : files_(files) {}
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;
  ~StagedFiles() { Discard(); }

  bool Stage(const std::filesystem::path& path, std::string_view bytes);
  bool Commit();
  void Discard();

 private:
  struct Staged {
    std::filesystem::path target;  // for a temporary: the file a link ends at
    std::filesystem::path temp;    // empty for a target written in place
    std::string bytes;             // what a target written in place gets
  };
  bool StageOne(const std::filesystem::path& path, std::string_view bytes);
  void AllowInterruptsAgain();

  Files& files_;
  std::vector<Staged> staged_;
  bool deferring_ = false;        // the signals are held back for this set
  unsigned interruptsBefore_ = 0;  // which were held back before it
};

// One file staged and committed alone: a failed write (full disk, read-only folder)
// leaves an existing regular file as it was. False on any failure (errno tells which).
bool WriteFileReplacing(Files& files, const std::filesystem::path& path, std::string_view bytes);
inline bool WriteFileReplacing(const std::filesystem::path& path, std::string_view bytes) {
  return WriteFileReplacing(DiskFiles(), path, bytes);
}

// Removes the file at path; nothing when there is none.
void RemoveFile(const std::filesystem::path& path);

// Switches standard output to binary on Windows, so CR LF is written unchanged there;
// nothing elsewhere.
void SetStdoutBinary();

}  // namespace platform
