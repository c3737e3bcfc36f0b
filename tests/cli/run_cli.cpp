/*
 * Starts the built program as a child process and collects its exit code, standard output and
 * standard error for the tests. Both runners go through Run, which points the child's streams at
 * temporary files, waits for it to end, then rewinds and drains those files. IsUsageError judges a
 * collected result and starts nothing itself.
 */
#include "cli/run_cli.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace testsupport {

namespace {
std::string Drain(int fd) {
  std::string s;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) s.append(buffer, static_cast<size_t>(n));
  close(fd);
  return s;
}

// Runs the program; stdoutPath: "" for a captured standard output, null for a closed one,
// else the file opened on it.
CliResult Run(const std::vector<std::string>& args, const char* stdoutPath) {
  CliResult result;
  char outName[] = "/tmp/reelbo-cli-out-XXXXXX";
  char errName[] = "/tmp/reelbo-cli-err-XXXXXX";
  // Files and not pipes, so a child that writes a lot cannot block on a full pipe while the parent
  // sits in waitpid.
  int outFd = mkstemp(outName), errFd = mkstemp(errName);
  pid_t pid = fork();
  if (pid == 0) {
    if (stdoutPath == nullptr) {
      close(1);
    } else if (*stdoutPath != '\0') {
      int fd = open(stdoutPath, O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (fd < 0) _exit(126);
      dup2(fd, 1);
      close(fd);
    } else {
      dup2(outFd, 1);
    }
    dup2(errFd, 2);
    std::vector<char*> argv;
    std::string exe = REELBO_REPORT_EXE;
    argv.push_back(exe.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached when execv fails; _exit skips the exit handlers and stream buffers inherited from
    // the test process.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal gives -1, which no exit status can equal.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The child wrote through duplicated descriptors that share this offset, so it now stands at the
  // end.
  lseek(outFd, 0, SEEK_SET);
  lseek(errFd, 0, SEEK_SET);
  result.out = Drain(outFd);
  result.err = Drain(errFd);
  unlink(outName);
  unlink(errName);
  return result;
}
}  // namespace

CliResult RunCli(const std::vector<std::string>& args) { return Run(args, ""); }

CliResult RunCliWithStdout(const std::vector<std::string>& args, const char* stdoutPath) {
  return Run(args, stdoutPath);
}

::testing::AssertionResult IsUsageError(const CliResult& r, const std::string& problem) {
  const std::string head = "reelbo-report: ", hint = "Try 'reelbo-report --help'.\n";
  const size_t lineEnd = r.err.find('\n');
  const bool shaped = r.err.rfind(head, 0) == 0 && lineEnd != std::string::npos &&
                      r.err.substr(lineEnd + 1) == hint;
  if (r.exitCode == 2 && r.out.empty() && shaped && r.err.substr(0, lineEnd).find(problem) != std::string::npos) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "exit " << r.exitCode << ", " << r.out.size()
                                       << " bytes on stdout, stderr:\n" << r.err;
}

}  // namespace testsupport
