// Where reelbo-report's -o writes: a FIFO or a device in place, a long file name, and a
// failed write to a device as a failure.
#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "cli/run_cli.h"
#include "platform/file_io.h"
#include "report/generate.h"
#include "support/fifo_reader.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;
using testsupport::RunCli;

// Makes the expected Shift-JIS text by calling the report library directly, with bSlogai=1 and no
// preset chosen. If no text is made it returns an empty string instead of reading through a null
// pointer.
std::string SlogaiReport() {
  settings::Settings s;
  s.bSlogai = 1;
  report::Generation made = report::GenerateReport(s, {});
  return made.text ? std::string(made.text.get()) : std::string();
}

TEST(CliOutput, ALongFileNameIsWritten) {
  const testsupport::ScratchDir scratch("reelbo-cli-output");
  // Common file systems allow 255 bytes in a name, so only 11 are left here. A temporary name made
  // by adding a longer suffix to this one could not be created.
  const fs::path path = scratch.path() / (std::string(240, 'r') + ".txt");  // 244 bytes
  testsupport::CliResult r = RunCli({"bSlogai=1", "-o", path.string()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  std::string written;
  ASSERT_TRUE(platform::ReadFileBytes(path, written));
  EXPECT_SAME_TEXT(written, SlogaiReport());
  // Just the report may be in the folder: a leftover temporary file would raise the count to 2.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 1);
}

TEST(CliOutput, AFifoGetsTheReportAndStaysAFifo) {
  const testsupport::ScratchDir scratch("reelbo-cli-output");
  const fs::path fifo = scratch.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader has to exist before the command runs, because opening a FIFO for writing normally
  // blocks until something opens it for reading.
  testsupport::FifoReader reader(fifo);
  testsupport::CliResult r = RunCli({"bSlogai=1", "-o", fifo.string()});
  const std::string got = reader.Finish();
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_SAME_TEXT(got, SlogaiReport());
  // Writing a new file and renaming it over the path would leave a regular file here.
  EXPECT_TRUE(fs::is_fifo(fifo));
}

TEST(CliOutput, AFullDeviceIsAFailure) {
  if (!fs::is_character_file("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  testsupport::CliResult r = RunCli({"bSlogai=1", "-o", "/dev/full"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
  // The device must still be a device after the failed write, not replaced by a regular file.
  EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

// A run stopped from outside while it waits to write a FIFO with no reader (its report
// staged beside report.txt) ends at once, leaving report.txt as it was and no temporary.
TEST(CliOutput, ATerminatedRunLeavesNoTemporaryAndNothingHalfDone) {
  const testsupport::ScratchDir scratch("reelbo-cli-output");
  const fs::path fifo = scratch.path() / "chart", report = scratch.path() / "report.txt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    std::ofstream(report, std::ios::binary) << "old";
  }
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    const pid_t pid = fork();
    if (pid == 0) {
      // As a terminal would deliver it, whatever this test process inherited.
      ::signal(sig, SIG_DFL);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 1);
      ::dup2(null, 2);
      execl(REELBO_REPORT_EXE, REELBO_REPORT_EXE, "bSlogai=1", "--svg", fifo.c_str(), "-o", report.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Waits until the report is staged: a temporary beside it.
    auto temporaries = [&] {
      int n = 0;
      for (const fs::directory_entry& e : fs::directory_iterator(scratch.path())) {
        n += e.path().extension() == ".tmp";
      }
      return n;
    };
    for (int i = 0; i < 1000 && temporaries() == 0; ++i) ::usleep(10 * 1000);
    ASSERT_EQ(temporaries(), 1);
    ::usleep(50 * 1000);
    ASSERT_EQ(::kill(pid, sig), 0);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 1000 && (done = ::waitpid(pid, &status, WNOHANG)) == 0; ++i) ::usleep(10 * 1000);
    if (done == 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &status, 0);
      FAIL() << "the run did not end";
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << status;
    EXPECT_EQ(temporaries(), 0);
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(report, bytes));
    EXPECT_EQ(bytes, "old");
    EXPECT_TRUE(fs::is_fifo(fifo));
  }
}

}  // namespace
