// reelbo-report as a command line is expected to behave: options that would be ignored
// are refused, every write is checked, and the report and the chart are written both or
// neither.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::IsUsageError;
using testsupport::RunCli;
using testsupport::RunCliWithStdout;

const std::string kSamplePresets = (fs::path(REELBO_REPORT_EXE).parent_path() / "preset.dat").string();

std::string Slurp(const fs::path& p) {
  std::string s;
  EXPECT_TRUE(platform::ReadFileBytes(p, s)) << p;
  return s;
}

class CliConventions : public ::testing::Test {
 protected:
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  void Put(const char* name, const std::string& bytes) const { ASSERT_TRUE(platform::WriteFileReplacing(dir_ / name, bytes)); }

  const testsupport::ScratchDir scratch_{"reelbo-cli-conventions"};
  const fs::path dir_ = scratch_.path();
};

TEST_F(CliConventions, AnOptionThatWouldBeIgnoredIsRefusedAndNothingIsWritten) {
  Put("reelbo.ini", "[x]\r\n");
  const std::string out = Path("out");
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {{"--list-presets", "-o", out}, "-o does not go with --list-presets"},
      {{"--list-presets", "bSlogai=1"}, "bSlogai=1 does not go with --list-presets"},
      {{"bSlogai=1", "--list-presets"}, "bSlogai=1 does not go with --list-presets"},
      {{"--list-presets", "--ini", Path("reelbo.ini")}, "--ini does not go with --list-presets"},
      {{"--list-presets", "--svg", out}, "--svg does not go with --list-presets"},
      {{"--list-presets", "--tally", "1/2"}, "--tally does not go with --list-presets"},
      {{"--stats", "--sjis", "bPreset=1", "szPreset=サンプル機A設定6"}, "--sjis does not go with --stats"},
      {{"--stats", "--svg", out}, "--svg does not go with --stats"},
      {{"--stats", "--list-presets"}, "--stats does not go with --list-presets"},
      {{"--tally", "1/2", "-o", out}, "--tally goes only with --stats"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_TRUE(IsUsageError(RunCli(c.args), c.problem));
    EXPECT_FALSE(fs::exists(out));
  }
  // --sjis with -o asks for what -o writes anyway.
  testsupport::CliResult r = RunCli({"bSlogai=1", "--sjis", "-o", out});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Slurp(out), RunCli({"bSlogai=1", "--sjis"}).out);
}

// Standard output on a full device or closed: the message, exit 1, for every output.
TEST_F(CliConventions, AFailedWriteToStandardOutputExitsOne) {
  const std::vector<std::vector<std::string>> outputs = {
      {"bSlogai=1"},
      {"bSlogai=1", "--sjis"},
      {"bSlogai=1", "bScope=0", "uMax=999", "uAdd=256", "uHigh=100", "uLow=90"},  // 252 KB
      {"--list-presets"},
      {"--stats", "bPreset=1", "szPreset=サンプル機A設定6", "--presets", kSamplePresets},
      {"--help"},
      {"--version"},
  };
  for (const auto& args : outputs) {
    for (const char* stdoutPath : {"/dev/full", static_cast<const char*>(nullptr)}) {
      SCOPED_TRACE(args[0] + (stdoutPath != nullptr ? " > /dev/full" : " >&-"));
      testsupport::CliResult r = RunCliWithStdout(args, stdoutPath);
      EXPECT_EQ(r.exitCode, 1);
      const std::string head = "reelbo-report: cannot write to standard output: ";
      EXPECT_EQ(r.err.rfind(head, 0), 0u) << r.err;
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // one message
    }
  }
  // Nothing goes to a closed standard output with -o: the file is written, exit 0.
  testsupport::CliResult r = RunCliWithStdout({"bSlogai=1", "-o", Path("r.txt")}, nullptr);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Slurp(Path("r.txt")), RunCli({"bSlogai=1", "--sjis"}).out);
}

TEST_F(CliConventions, TheReportAndTheChartAreWrittenBothOrNeither) {
  const std::string svg = Path("c.svg"), txt = Path("r.txt");
  // The report cannot be written (-o names a folder): no chart is left.
  testsupport::CliResult r = RunCli({"--svg", svg, "-o", dir_.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.rfind("reelbo-report: cannot write " + dir_.string() + ": ", 0), 0u) << r.err;
  EXPECT_FALSE(fs::exists(svg));
  // An old chart stays as it was.
  Put("c.svg", "old chart");
  r = RunCli({"--svg", svg, "-o", dir_.string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Slurp(svg), "old chart");
  // The chart cannot be written: the old report stays.
  Put("r.txt", "old report");
  r = RunCli({"--svg", Path("missing/c.svg"), "-o", txt});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Slurp(txt), "old report");
  // Standard output fails: the chart is not kept either.
  for (const char* stdoutPath : {"/dev/full", static_cast<const char*>(nullptr)}) {
    r = RunCliWithStdout({"--svg", svg}, stdoutPath);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(Slurp(svg), "old chart");
    r = RunCliWithStdout({"--svg", Path("new.svg")}, stdoutPath);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(fs::exists(Path("new.svg")));
  }
  // A device that takes no bytes fails only as the files are put in place: no chart either.
  r = RunCli({"--svg", svg, "-o", "/dev/full"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err.rfind("reelbo-report: cannot write /dev/full: ", 0), 0u) << r.err;
  EXPECT_EQ(Slurp(svg), "old chart");
  // Both can be written: both are.
  r = RunCli({"--svg", svg, "-o", txt});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(Slurp(txt), RunCli({"--sjis"}).out);
  EXPECT_EQ(Slurp(svg).rfind("<svg", 0), 0u);
}

TEST_F(CliConventions, TheReportAndTheChartCannotGoToOneFile) {
  Put("same", "kept");
  ASSERT_EQ(link(Path("same").c_str(), Path("hard").c_str()), 0);
  fs::create_symlink(Path("same"), Path("soft"));
  const std::vector<std::pair<std::string, std::string>> spellings = {
      {Path("same"), Path("same")},     {Path("same"), (dir_ / "." / "same").string()},
      {Path("same"), Path("hard")},     {Path("soft"), Path("same")},
      {Path("new"), Path("new")},       {Path("new"), (dir_ / "x" / ".." / "new").string()},
  };
  for (const auto& [report, chart] : spellings) {
    SCOPED_TRACE(report + " " + chart);
    EXPECT_TRUE(IsUsageError(RunCli({"-o", report, "--svg", chart}), "-o and --svg name the same file"));
    EXPECT_EQ(Slurp(Path("same")), "kept");
    EXPECT_FALSE(fs::exists(Path("new")));
  }
  EXPECT_TRUE(IsUsageError(RunCli({"--svg", Path("same"), "-o", Path("hard")}), "--svg and -o name the same file"));
  // An option given twice writes its last file only.
  testsupport::CliResult r = RunCli({"-o", Path("twice"), "-o", Path("twice"), "--svg", Path("c.svg")});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(fs::exists(Path("twice")));
}

// No output replaces a file the program reads: the INI file, the preset file (the one
// beside the program too) and the records file, however the two are spelled. A device
// both read and written replaces nothing.
TEST_F(CliConventions, NoOutputReplacesAnInput) {
  const std::string ini = sj<"[リール坊]\r\nuCR=12\r\n">;
  Put("a.ini", ini);
  std::string presets;
  ASSERT_TRUE(platform::ReadFileBytes(kSamplePresets, presets));
  Put("p.dat", presets);
  Put("r.json", "{}");
  ASSERT_EQ(link(Path("a.ini").c_str(), Path("hard.ini").c_str()), 0);
  fs::create_symlink(Path("p.dat"), Path("soft.dat"));
  const std::string entry = "szPreset=サンプル機A設定6";
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } cases[] = {
      {{"--ini", Path("a.ini"), "-o", Path("a.ini")}, "-o and --ini name the same file"},
      {{"--ini", Path("a.ini"), "-o", Path("hard.ini")}, "-o and --ini name the same file"},
      {{"--ini", Path("hard.ini"), "--svg", (dir_ / "." / "a.ini").string()}, "--svg and --ini name the same file"},
      {{"--presets", Path("p.dat"), "-o", Path("soft.dat")}, "-o and --presets name the same file"},
      {{"--presets", Path("soft.dat"), "--svg", Path("p.dat"), "-o", Path("out")}, "--svg and --presets name the same file"},
      {{"--stats", "--presets", Path("p.dat"), "bPreset=1", entry, "--svg-oc", Path("p.dat")},
       "--svg-oc and --presets name the same file"},
      {{"--stats", "--ini", Path("a.ini"), "--presets", kSamplePresets, "bPreset=1", entry, "-o", Path("hard.ini")},
       "-o and --ini name the same file"},
      {{"--stats", "--records", Path("r.json"), "--entry", "サンプル機A設定6", "--ini", Path("a.ini"), "-o",
        Path("a.ini")},
       "-o and --ini name the same file"},
      {{"bSlogai=1", "-o", kSamplePresets}, "-o and the preset file name the same file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    EXPECT_TRUE(IsUsageError(RunCli(c.args), c.problem));
    EXPECT_EQ(Slurp(Path("a.ini")), ini);
    EXPECT_EQ(Slurp(Path("p.dat")), presets);
    EXPECT_EQ(Slurp(kSamplePresets), presets);
    EXPECT_FALSE(fs::exists(Path("out")));
  }
  testsupport::CliResult r = RunCli({"--ini", "/dev/null", "bSlogai=1", "-o", "/dev/null"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// An INI file above its bound (an endless device) is refused at once, as a file that
// cannot be read.
TEST_F(CliConventions, AnIniFileTooLargeIsRefused) {
  testsupport::CliResult r = RunCli({"--ini", "/dev/zero", "bSlogai=1"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "reelbo-report: cannot read the INI file /dev/zero: larger than 2 MiB\n");
}

// An INI file that cannot be read as settings is exit 1 with the reason, as one over its
// bound is: never the defaults in silence.
TEST_F(CliConventions, AnIniFileThatCannotBeReadIsAFailure) {
  Put("odd.ini", std::string("\xFF\xFE[\0x", 5));
  Put("lone.ini", std::string("\xFE\xFF\xD8\x00", 4));
  const struct {
    std::string path;
    std::string reason;
  } cases[] = {
      {Path("odd.ini"), "not well-formed UTF-16"},
      {Path("lone.ini"), "not well-formed UTF-16"},
      {Path("missing.ini"), "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    testsupport::CliResult r = RunCli({"--ini", c.path, "bSlogai=1"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "reelbo-report: cannot read the INI file " + c.path + ": " + c.reason + "\n");
  }
}

}  // namespace
