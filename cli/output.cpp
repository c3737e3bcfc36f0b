/*
 * Carries results out of the program: messages to standard error, bytes to standard output, files
 * through a staging step. The StandardOutput record links the writers with CloseStdout: once
 * failed is set, later writes return false silently, so one broken pipe gives one message. Files
 * pass StageFiles first, and CommitFiles follows only when that returned true. The error number is
 * read right after the failing call, before other work can change it.
 */
#include "cli/output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "cli/options.h"
#include "platform/file_io.h"
#include "platform/text.h"

namespace cli {

int Fail(std::string_view message) {
  std::string line = "reelbo-report: " + std::string(message);
  // The prefix keeps line from being empty, so back() is valid even for an empty message.
  if (line.back() != '\n') line += '\n';
  std::fputs(line.c_str(), stderr);
  return kExitFailed;
}

int FailCp932(std::string_view message) { return Fail(platform::Cp932ToUtf8(message)); }

int UsageError(std::string_view problem) {
  std::fprintf(stderr, "reelbo-report: %.*s\nTry 'reelbo-report --help'.\n", static_cast<int>(problem.size()),
               problem.data());
  return kExitUsage;
}

namespace {

// Returns false so that a writer can report and leave in one statement.
bool StdoutFailed(StandardOutput& out, int error) {
  if (!out.failed) Fail(std::string("cannot write to standard output: ") + std::strerror(error));
  out.failed = true;
  return false;
}

}  // namespace

bool WriteStdout(StandardOutput& out, std::string_view bytes) {
  if (out.failed) return false;
  out.wrote = true;
  // Cleared so that an old error is not reported; a failure that sets no errno is shown as EIO.
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    return StdoutFailed(out, errno != 0 ? errno : EIO);
  }
  return true;
}

bool WriteStdoutAsUtf8(StandardOutput& out, std::string_view cp932) {
  if (out.failed) return false;
  out.wrote = true;
  // Converted a piece at a time into one buffer that stays in the cache. A piece ends
  // after a line feed, which is never part of a two-byte character.
  constexpr size_t kPiece = 64 * 1024;
  std::string utf8;
  utf8.reserve(kPiece * 3 / 2);
  errno = 0;
  for (size_t start = 0; start < cp932.size();) {
    size_t end = cp932.size();
    if (end - start > kPiece) {
      // The search starts at the piece's last byte, so a piece cut here holds at most kPiece
      // bytes. With start 0 and the last line feed at 65000, end becomes 65001. With no line feed
      // in reach, the whole rest goes as one piece.
      const size_t lineEnd = cp932.rfind('\n', start + kPiece - 1);
      if (lineEnd != std::string_view::npos && lineEnd >= start) end = lineEnd + 1;
    }
    utf8.clear();
    platform::AppendCp932AsUtf8(cp932.substr(start, end - start), utf8);
    if (std::fwrite(utf8.data(), 1, utf8.size(), stdout) != utf8.size()) return StdoutFailed(out, errno != 0 ? errno : EIO);
    start = end;
  }
  if (std::fflush(stdout) != 0) return StdoutFailed(out, errno != 0 ? errno : EIO);
  return true;
}

int CloseStdout(StandardOutput& out, int code) {
  errno = 0;
  // Asked before fclose, after which the stream may no longer be used.
  const bool lost = std::ferror(stdout) != 0;
  const bool closed = std::fclose(stdout) == 0;
  const int error = errno;
  if (out.failed) return code;
  if (lost || (!closed && (out.wrote || error != EBADF))) {
    StdoutFailed(out, error != 0 ? error : EIO);
    return kExitFailed;
  }
  return code;
}

bool StageFiles(const std::vector<FileOutput>& files, platform::StagedFiles& staged) {
  for (const FileOutput& f : files) {
    if (staged.Stage(f.path, f.bytes)) continue;
    // Saved first, as Discard may change errno.
    const int error = errno;
    staged.Discard();
    Fail(std::string("cannot write ") + f.path + ": " + std::strerror(error));
    return false;
  }
  return true;
}

bool CommitFiles(const std::vector<FileOutput>& files, platform::StagedFiles& staged) {
  if (staged.Commit()) return true;
  const int error = errno;
  // A commit fails writing a target that is no regular file (written in place then) or,
  // rarely, renaming: name the one such target, else every file.
  std::string names, inPlace;
  int inPlaceCount = 0;
  for (const FileOutput& f : files) {
    names += (names.empty() ? "" : " and ") + std::string(f.path);
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(f.path, ec);
    // A missing target is not a regular file either, so existence is asked too.
    if (!ec && std::filesystem::exists(st) && !std::filesystem::is_regular_file(st)) {
      inPlace = f.path;
      ++inPlaceCount;
    }
  }
  // With several such targets the culprit is unknown, and the full list stays.
  if (inPlaceCount == 1) names = inPlace;
  Fail("cannot write " + names + ": " + std::strerror(error));
  return false;
}

}  // namespace cli
