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

bool StdoutFailed(StandardOutput& out, int error) {
  if (!out.failed) Fail(std::string("cannot write to standard output: ") + std::strerror(error));
  out.failed = true;
  return false;
}

}  // namespace

bool WriteStdout(StandardOutput& out, std::string_view bytes) {
  if (out.failed) return false;
  out.wrote = true;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
    return StdoutFailed(out, errno != 0 ? errno : EIO);
  }
  return true;
}

bool WriteStdoutAsUtf8(StandardOutput& out, std::string_view cp932) {
  std::string utf8;
  utf8.reserve(cp932.size() + cp932.size() / 2);
  platform::AppendCp932AsUtf8(cp932, utf8);
  return WriteStdout(out, utf8);
}

int CloseStdout(StandardOutput& out, int code) {
  errno = 0;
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

namespace {

// Files larger than this are not kept in memory to be put back.
constexpr uintmax_t kMaxKeptBytes = 64u << 20;

Replaced Look(const char* path) {
  Replaced r;
  r.path = path;
  std::error_code ec;
  const std::filesystem::file_status st = std::filesystem::status(path, ec);
  r.existed = !ec && std::filesystem::exists(st);
  if (r.existed && std::filesystem::is_regular_file(st)) {
    const uintmax_t size = std::filesystem::file_size(path, ec);
    r.kept = !ec && size <= kMaxKeptBytes && platform::ReadFileBytes(path, r.bytes);
  }
  return r;
}

// Undoes a write that succeeded: the old bytes back, or the new file removed.
void PutBack(const Replaced& r) {
  if (r.kept) {
    platform::WriteFileReplacing(r.path, r.bytes);
  } else if (!r.existed) {
    std::error_code ec;
    std::filesystem::remove(r.path, ec);
  }
}

}  // namespace

// The platform replaces one file at a time: staging writes each in turn and keeps what
// it replaced, so that a later failure can undo the earlier ones.
bool StageFiles(const std::vector<FileOutput>& files, StagedFiles& staged) {
  for (const FileOutput& f : files) {
    Replaced before = Look(f.path);
    if (!platform::WriteFileReplacing(f.path, f.bytes)) {
      const int error = errno;
      DiscardFiles(staged);
      Fail(std::string("cannot write ") + f.path + ": " + std::strerror(error));
      return false;
    }
    staged.replaced.push_back(std::move(before));
  }
  return true;
}

bool CommitFiles(StagedFiles& staged) {
  staged.replaced.clear();
  return true;
}

void DiscardFiles(StagedFiles& staged) {
  for (const Replaced& r : staged.replaced) PutBack(r);
  staged.replaced.clear();
}

}  // namespace cli
