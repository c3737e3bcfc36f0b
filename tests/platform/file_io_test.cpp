#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "support/scratch_dir.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

#include "support/fifo_reader.h"
#endif

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::string s;
  EXPECT_TRUE(platform::ReadFileBytes(p, s)) << p;
  return s;
}

void Write(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class SafeSave : public ::testing::Test {
 protected:
  // Makes a symbolic link, or skips the test where the system or the user cannot.
  bool Link(const fs::path& to, const fs::path& link) {
    std::error_code ec;
    fs::create_symlink(to, link, ec);
    return !ec;
  }
  testsupport::ScratchDir scratch_{"reelbo-file-io"};
  const fs::path dir_ = scratch_.path();
};

// The names of the files in a memory store, without their folder.
std::set<std::string> Names(const platform::MemoryFiles& files) {
  std::set<std::string> names;
  for (const auto& [name, bytes] : files.files) names.insert(fs::path(name).filename().string());
  return names;
}

// The data is flushed once, when the temporary file holds all of it and before the
// target is replaced; a failed flush, a full disk or a failed rename fails the save and
// keeps the old file, and no temporary stays behind.
TEST(SafeSaveFaults, FlushesTheWholeTemporaryFileBeforeTheRename) {
  platform::MemoryFiles files;
  const fs::path target = "/m/reelbo.ini";
  files.files[target.string()] = "old";
  int flushes = 0;
  std::set<std::string> namesAtFlush;
  std::string targetAtFlush, tempAtFlush;
  files.onFlush = [&] {
    ++flushes;
    namesAtFlush = Names(files);
    targetAtFlush = files.files.at(target.string());
    for (const auto& [name, bytes] : files.files) {
      if (name != target.string()) tempAtFlush = bytes;
    }
  };
  ASSERT_TRUE(platform::WriteFileReplacing(files, target, "new bytes"));
  EXPECT_EQ(flushes, 1);
  EXPECT_EQ(targetAtFlush, "old");
  EXPECT_EQ(tempAtFlush, "new bytes");
  ASSERT_EQ(namesAtFlush.size(), 2u);
  const std::string temp = *namesAtFlush.begin() == "reelbo.ini" ? *namesAtFlush.rbegin() : *namesAtFlush.begin();
  EXPECT_EQ(temp.size(), 23u) << temp;  // "reelbo-" 12 hex digits ".tmp", whatever the target's name
  EXPECT_EQ(temp.rfind("reelbo-", 0), 0u) << temp;
  EXPECT_EQ(temp.substr(temp.size() - 4), ".tmp") << temp;
  EXPECT_EQ(files.files.at(target.string()), "new bytes");
  EXPECT_EQ(Names(files), std::set<std::string>{"reelbo.ini"});

  const struct {
    const char* name;
    long long writeLimit;
    bool failFlush, failRename;
    int error;
  } faults[] = {
      {"a failed flush", -1, true, false, EIO},
      {"a full disk", 0, false, false, ENOSPC},
      {"a disk full after 3 bytes", 3, false, false, ENOSPC},
      {"a failed rename", -1, false, true, EIO},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.name);
    files.writeLimit = f.writeLimit;
    files.failFlush = f.failFlush;
    files.failRename = f.failRename;
    flushes = 0;
    errno = 0;
    EXPECT_FALSE(platform::WriteFileReplacing(files, target, "newer"));
    EXPECT_EQ(errno, f.error);
    EXPECT_EQ(files.files.at(target.string()), "new bytes");
    EXPECT_EQ(Names(files), std::set<std::string>{"reelbo.ini"}) << "no temporary file stays behind";
  }
}

// Each save writes a file of its own: a temporary file of another program (here under
// the plain name "<file>.tmp"), or of another save, is never written into or taken.
TEST(SafeSaveFaults, TemporaryNamesAreUniqueAndCreatedExclusively) {
  platform::MemoryFiles files;
  const fs::path target = "/m/reelbo.ini";
  files.files["/m/reelbo.ini.tmp"] = "another program's save";
  std::set<std::string> namesAtFlush, temps;
  files.onFlush = [&] { namesAtFlush = Names(files); };
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(platform::WriteFileReplacing(files, target, "save " + std::to_string(i)));
    for (const std::string& name : namesAtFlush) {
      if (name != "reelbo.ini" && name != "reelbo.ini.tmp") temps.insert(name);
    }
  }
  EXPECT_EQ(temps.size(), 3u) << "one new name for every save";
  EXPECT_EQ(files.files.at("/m/reelbo.ini.tmp"), "another program's save");
  EXPECT_EQ(files.files.at(target.string()), "save 2");
  EXPECT_EQ(Names(files), (std::set<std::string>{"reelbo.ini", "reelbo.ini.tmp"}));
}

// Files staged together through one store appear together: a commit whose rename fails
// leaves every target as it was.
TEST(SafeSaveFaults, AFailedRenameLeavesEveryTargetAsItWas) {
  platform::MemoryFiles files;
  files.files["/m/report.txt"] = "old report";
  platform::StagedFiles staged(files);
  ASSERT_TRUE(staged.Stage("/m/report.txt", "new report"));
  ASSERT_TRUE(staged.Stage("/m/chart.svg", "new chart"));
  files.failRename = true;
  EXPECT_FALSE(staged.Commit());
  EXPECT_EQ(files.files, (std::map<std::string, std::string, std::less<>>{{"/m/report.txt", "old report"}}));
}

// Saving through a symbolic link replaces the file it points to, in that file's folder,
// and the link stays a link.
TEST_F(SafeSave, ALinkStaysALink) {
  fs::create_directories(dir_ / "real");
  fs::create_directories(dir_ / "links");
  const fs::path real = dir_ / "real" / "reelbo.ini";
  Write(real, "old");
  if (!Link(real, dir_ / "links" / "absolute.ini") || !Link("../real/reelbo.ini", dir_ / "links" / "relative.ini") ||
      !Link("relative.ini", dir_ / "links" / "chain.ini")) {
    GTEST_SKIP() << "symbolic links cannot be made here";
  }
  for (const char* link : {"absolute.ini", "relative.ini", "chain.ini"}) {
    const fs::path path = dir_ / "links" / link;
    ASSERT_TRUE(platform::WriteFileReplacing(path, std::string("through ") + link)) << link;
    EXPECT_TRUE(fs::is_symlink(path)) << link;
    EXPECT_EQ(Read(real), std::string("through ") + link);
  }
  EXPECT_EQ(Names(dir_ / "real"), std::set<std::string>{"reelbo.ini"});
  EXPECT_EQ(Names(dir_ / "links"), (std::set<std::string>{"absolute.ini", "chain.ini", "relative.ini"}));

  // A link to a file not there yet makes the file; a loop of links is refused.
  ASSERT_TRUE(Link("made.ini", dir_ / "links" / "dangling.ini"));
  ASSERT_TRUE(platform::WriteFileReplacing(dir_ / "links" / "dangling.ini", "made"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "links" / "dangling.ini"));
  EXPECT_EQ(Read(dir_ / "links" / "made.ini"), "made");
  ASSERT_TRUE(Link("loop2.ini", dir_ / "links" / "loop1.ini"));
  ASSERT_TRUE(Link("loop1.ini", dir_ / "links" / "loop2.ini"));
  EXPECT_FALSE(platform::WriteFileReplacing(dir_ / "links" / "loop1.ini", "x"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "links" / "loop1.ini"));
}

// The replacement keeps the permissions of the file it replaces, where files have them.
TEST_F(SafeSave, KeepsThePermissionsOfTheReplacedFile) {
  const fs::path target = dir_ / "reelbo.ini";
  Write(target, "old");
  const fs::perms mine = fs::perms::owner_read | fs::perms::owner_write;
  fs::permissions(target, mine);
  if (fs::status(target).permissions() != mine) GTEST_SKIP() << "no POSIX permissions here";
  ASSERT_TRUE(platform::WriteFileReplacing(target, "new"));
  EXPECT_EQ(fs::status(target).permissions(), mine);
}

// A name near the file system's limit of 255 bytes still gets its temporary file.
TEST_F(SafeSave, ALongNameIsSaved) {
  const fs::path target = dir_ / (std::string(240, 'n') + ".ini");
  ASSERT_TRUE(platform::WriteFileReplacing(target, "long")) << std::strerror(errno);
  EXPECT_EQ(Read(target), "long");
  EXPECT_EQ(Names(dir_), std::set<std::string>{target.filename().string()});
}

// A folder is refused at once, and left as it was.
TEST_F(SafeSave, RefusesAFolder) {
  fs::create_directories(dir_ / "folder");
  errno = 0;
  EXPECT_FALSE(platform::WriteFileReplacing(dir_ / "folder", "x"));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_EQ(Names(dir_), std::set<std::string>{"folder"});
}

#ifndef _WIN32
// A FIFO and character devices are written in place, as cp writes them: they stay what
// they are, and a failed write to one is a failure.
TEST_F(SafeSave, WritesAFifoOrADeviceInPlace) {
  const fs::path fifo = dir_ / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  testsupport::FifoReader reader(fifo);
  const bool written = platform::WriteFileReplacing(fifo, "through the pipe");
  const std::string got = reader.Finish();
  EXPECT_TRUE(written) << std::strerror(errno);
  EXPECT_EQ(got, "through the pipe");
  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_EQ(Names(dir_), std::set<std::string>{"pipe"});

  // The devices themselves: /dev/null takes everything and stays a device; /dev/full
  // takes nothing, which is an error. A link to a device is written through.
  ASSERT_TRUE(platform::WriteFileReplacing("/dev/null", "nothing")) << std::strerror(errno);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  if (fs::is_character_file("/dev/full")) {
    errno = 0;
    EXPECT_FALSE(platform::WriteFileReplacing("/dev/full", "x"));
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
  }
  if (Link("/dev/null", dir_ / "null-link")) {
    EXPECT_TRUE(platform::WriteFileReplacing(dir_ / "null-link", "x"));
    EXPECT_TRUE(fs::is_symlink(dir_ / "null-link"));
  }
}
#else
// NUL is a device in every folder: written in place, nothing made beside it.
TEST_F(SafeSave, WritesTheNulDeviceInPlace) {
  ASSERT_TRUE(platform::WriteFileReplacing(dir_ / "NUL", "nothing")) << std::strerror(errno);
  ASSERT_TRUE(platform::WriteFileReplacing("NUL", "nothing")) << std::strerror(errno);
  EXPECT_EQ(Names(dir_), std::set<std::string>{});
}
#endif

// Files staged together appear together: a failure while staging, or a failed write at
// the commit, leaves every regular target as it was and no temporary file behind.
TEST_F(SafeSave, StagedFilesAppearTogetherOrNotAtAll) {
  const fs::path report = dir_ / "report.txt", chart = dir_ / "chart.svg";
  Write(report, "old report");
  {
    platform::StagedFiles files;
    ASSERT_TRUE(files.Stage(report, "new report"));
    ASSERT_TRUE(files.Stage(chart, "new chart"));
    EXPECT_EQ(Read(report), "old report") << "nothing replaced before the commit";
    EXPECT_FALSE(fs::exists(chart));
    EXPECT_FALSE(files.Stage(dir_ / "missing" / "third", "x"));  // the folder is not there
    EXPECT_EQ(Names(dir_).size(), 3u) << "the first two stay staged";
  }
  EXPECT_EQ(Names(dir_), std::set<std::string>{"report.txt"}) << "a set not committed leaves nothing";
  EXPECT_EQ(Read(report), "old report");

  {
    platform::StagedFiles files;
    ASSERT_TRUE(files.Stage(report, "new report"));
    ASSERT_TRUE(files.Stage(chart, "new chart"));
    ASSERT_TRUE(files.Commit()) << std::strerror(errno);
  }
  EXPECT_EQ(Read(report), "new report");
  EXPECT_EQ(Read(chart), "new chart");
  EXPECT_EQ(Names(dir_), (std::set<std::string>{"chart.svg", "report.txt"}));

#ifndef _WIN32
  if (fs::is_character_file("/dev/full")) {
    platform::StagedFiles files;
    ASSERT_TRUE(files.Stage(report, "newer report"));
    ASSERT_TRUE(files.Stage("/dev/full", "a chart"));
    errno = 0;
    EXPECT_FALSE(files.Commit());
    EXPECT_EQ(errno, ENOSPC);
    EXPECT_EQ(Read(report), "new report");
    EXPECT_EQ(Names(dir_), (std::set<std::string>{"chart.svg", "report.txt"}));
  }
#endif
}

// A read takes at most its bound: a longer file, or an endless device, is refused.
TEST_F(SafeSave, ReadsWithinItsBound) {
  const fs::path file = dir_ / "ten";
  Write(file, "0123456789");
  std::string out = "stale";
  EXPECT_TRUE(platform::ReadFileBytes(file, out, 10));
  EXPECT_EQ(out, "0123456789");
  errno = 0;
  EXPECT_FALSE(platform::ReadFileBytes(file, out, 9));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_EQ(out, "");
#ifndef _WIN32
  if (fs::is_character_file("/dev/zero")) {
    errno = 0;
    EXPECT_FALSE(platform::ReadFileBytes("/dev/zero", out, size_t{1} << 20));
    EXPECT_EQ(errno, EFBIG);
  }
#endif
}

#ifndef _WIN32
// What the signal handler of the test saw when it ran (async-signal-safe calls only):
// whether the chart was there and the report's first bytes.
struct SignalSeen {
  volatile sig_atomic_t count = 0;
  volatile sig_atomic_t chartThere = 0;
  char report[32] = {};
  char reportPath[4096] = {}, chartPath[4096] = {};
} gSignalSeen;

void RecordSignal(int) {
  const int error = errno;
  gSignalSeen.count = gSignalSeen.count + 1;
  gSignalSeen.chartThere = ::access(gSignalSeen.chartPath, F_OK) == 0;
  const int fd = ::open(gSignalSeen.reportPath, O_RDONLY);
  if (fd >= 0) {
    const ssize_t n = ::read(fd, gSignalSeen.report, sizeof gSignalSeen.report - 1);
    gSignalSeen.report[n > 0 ? n : 0] = '\0';
    ::close(fd);
  }
  errno = error;
}

// A signal that would end the program, come while files are staged, acts only once they
// are all in place (or all removed): never between two renames, never with a temporary
// left.
TEST_F(SafeSave, AnInterruptWaitsUntilTheFilesAreInPlaceOrRemoved) {
  const fs::path report = dir_ / "report.txt", chart = dir_ / "chart.svg";
  std::snprintf(gSignalSeen.reportPath, sizeof gSignalSeen.reportPath, "%s", report.c_str());
  std::snprintf(gSignalSeen.chartPath, sizeof gSignalSeen.chartPath, "%s", chart.c_str());
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (bool commit : {true, false}) {
      SCOPED_TRACE(std::to_string(sig) + (commit ? " commit" : " discard"));
      Write(report, "old report");
      fs::remove(chart);
      struct sigaction action {}, old {};
      action.sa_handler = RecordSignal;
      sigemptyset(&action.sa_mask);
      ASSERT_EQ(sigaction(sig, &action, &old), 0);
      gSignalSeen.count = 0;
      {
        platform::StagedFiles files;
        ASSERT_TRUE(files.Stage(report, "new report"));
        ASSERT_EQ(raise(sig), 0);
        ASSERT_TRUE(files.Stage(chart, "new chart"));
        EXPECT_EQ(gSignalSeen.count, 0) << "held back while staged";
        if (commit) {
          ASSERT_TRUE(files.Commit());
        }
      }
      EXPECT_EQ(gSignalSeen.count, 1);
      EXPECT_EQ(gSignalSeen.chartThere, commit ? 1 : 0) << "when the signal acted";
      EXPECT_STREQ(gSignalSeen.report, commit ? "new report" : "old report") << "when the signal acted";
      const std::set<std::string> expected =
          commit ? std::set<std::string>{"chart.svg", "report.txt"} : std::set<std::string>{"report.txt"};
      EXPECT_EQ(Names(dir_), expected);
      ASSERT_EQ(sigaction(sig, &old, nullptr), 0);
    }
  }
}

// A run killed outright leaves its temporary; the next save in that folder removes those
// of processes that are gone, and never one of a process that runs.
TEST_F(SafeSave, TemporariesOfGoneProcessesAreRemovedByTheNextSave) {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  char gone[32], running[32];
  std::snprintf(gone, sizeof gone, "reelbo-%06lxabc123.tmp", static_cast<unsigned long>(child));
  std::snprintf(running, sizeof running, "reelbo-%06lxabc123.tmp", static_cast<unsigned long>(getppid()));
  const std::set<std::string> kept = {running, "reelbo-000000abc123.tmp", "reelbo-x.tmp", "reelbo-ABC123abc123.tmp"};
  Write(dir_ / gone, "left by a killed run");
  for (const std::string& name : kept) Write(dir_ / name, "not ours to remove");
  ASSERT_TRUE(platform::WriteFileReplacing(dir_ / "reelbo.ini", "saved"));
  std::set<std::string> expected = kept;
  expected.insert("reelbo.ini");
  EXPECT_EQ(Names(dir_), expected);
}
#endif

}  // namespace
