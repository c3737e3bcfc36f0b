// Where reelbo-report's results go: standard output with every write checked, files
// written all or nothing, and the messages on standard error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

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

// Stages every file in staged (platform::StagedFiles: written beside its target, not
// yet in its place). False after a message naming the file that cannot be written; what
// was staged is then discarded, so nothing is left changed.
bool StageFiles(const std::vector<FileOutput>& files, platform::StagedFiles& staged);

// Puts the staged files in their places, all or none. False after a message naming the
// files.
bool CommitFiles(const std::vector<FileOutput>& files, platform::StagedFiles& staged);

}  // namespace cli
