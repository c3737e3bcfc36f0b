// Where reelbo-report's results go: standard output with every write checked, files
// written all or nothing, and the messages on standard error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Prints "reelbo-report: " and message (UTF-8; a line end is added unless it has one)
// on standard error. Returns kExitFailed, for "return Fail(...)".
int Fail(std::string_view message);

// The same for a message of the core (Shift-JIS), converted to UTF-8.
int FailCp932(std::string_view message);

// Prints the usage error's problem and the hint to --help on standard error; returns
// kExitUsage.
int UsageError(std::string_view problem);

// Standard output as the program uses it: bytes written through it and, at the end,
// closed; any failure (a full disk, a closed descriptor, a broken pipe) is reported once.
struct StandardOutput {
  bool wrote = false;   // something was handed to it
  bool failed = false;  // a failure was reported
};

// Writes bytes to standard output and flushes them. False after a message on failure.
bool WriteStdout(StandardOutput& out, std::string_view bytes);

// Writes Shift-JIS bytes to standard output as UTF-8, converted in one pass.
bool WriteStdoutAsUtf8(StandardOutput& out, std::string_view cp932);

// Closes standard output as the program ends: code, or kExitFailed (after a message)
// when closing shows that written bytes were lost. A descriptor that was closed from the
// start counts only when something was written to it.
int CloseStdout(StandardOutput& out, int code);

// One file to write: its name and its bytes.
struct FileOutput {
  const char* path;
  std::string_view bytes;
};

// What stood at a path before StageFiles wrote it: its bytes, when it was a file.
struct Replaced {
  const char* path = nullptr;
  bool existed = false;
  bool kept = false;
  std::string bytes;
};

// Files written, each replaced only once it is whole, but not yet for good: CommitFiles
// keeps them, DiscardFiles undoes them.
struct StagedFiles {
  std::vector<Replaced> replaced;
};

// Writes every file, all or none: when one cannot be written, none is left changed (a
// file written before it is put back as it was, or removed when it did not exist). False
// after a message naming the file.
bool StageFiles(const std::vector<FileOutput>& files, StagedFiles& staged);

// Keeps the staged files. False after a message when one cannot be kept.
bool CommitFiles(StagedFiles& staged);

// Undoes the staged files: each put back as it was, or removed when it did not exist.
void DiscardFiles(StagedFiles& staged);

}  // namespace cli
