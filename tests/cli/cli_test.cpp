// reelbo-report as users' scripts see it: arguments, output bytes, exit codes.
#include <gtest/gtest.h>

#include <string>

#include "cli/run_cli.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "report/generate.h"
#include "support/golden.h"
#include "support/iconv_cp932.h"
#include "support/scratch_dir.h"

namespace {

using testsupport::RunCli;

std::string Expected(const settings::Settings& s) {
  report::Generation made = report::GenerateReport(s, {});
  return made.text ? std::string(made.text.get()) : std::string();
}

settings::Settings SlogaiDefaults() {
  settings::Settings s;
  s.bSlogai = 1;
  return s;
}

TEST(Cli, WritesTheReportAsUtf8ShiftJisOrToAFile) {
  const std::string report = Expected(SlogaiDefaults());
  ASSERT_FALSE(report.empty());

  testsupport::CliResult r = RunCli({"bSlogai=1"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, testsupport::IconvCp932ToUtf8(report));
  EXPECT_NE(r.out.find("\r\n"), std::string::npos);  // CR LF kept

  r = RunCli({"bSlogai=1", "--sjis"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_SAME_TEXT(r.out, report);

  const testsupport::ScratchDir scratch("reelbo-cli");
  const std::string path = (scratch.path() / "f.txt").string();
  ASSERT_TRUE(platform::WriteFileReplacing(path, std::string(50000, 'x')));  // longer old file
  r = RunCli({"bSlogai=1", "-o", path});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, "");
  std::string written;
  ASSERT_TRUE(platform::ReadFileBytes(path, written));
  EXPECT_SAME_TEXT(written, report);
}

// A large report is converted a piece at a time: the whole of it, every piece at a line end.
TEST(Cli, WritesALargeReportWholeInUtf8) {
  const std::vector<std::string> large = {"bSlogai=1", "bScope=0", "uMax=999", "uAdd=256", "uHigh=100", "uLow=90"};
  std::vector<std::string> args = large;
  args.push_back("--sjis");
  const testsupport::CliResult sjis = RunCli(args);
  ASSERT_EQ(sjis.exitCode, 0);
  ASSERT_GT(sjis.out.size(), 200000u);
  testsupport::CliResult utf8 = RunCli(large);
  EXPECT_EQ(utf8.exitCode, 0);
  EXPECT_TRUE(utf8.out == testsupport::IconvCp932ToUtf8(sjis.out)) << utf8.out.size() << " bytes";
}

TEST(Cli, WithoutArgumentsWritesTheSlomagaReportOfTheDefaults) {
  // The literals are UTF-8, as standard output is.
  const std::string utf8 = testsupport::CrLfLines(
      {"[加算値256／高設定減算値100／低設定減算値97での高設定判別]", "", "[BIG終了後設定判別手順]", "●手順",
       " 1.BIG終了後にCRを落とす", " 2.コインを32枚投入（CRは29）", " 3.そのまま1P消化", " 4.9枚手持ち",
       " 5.11枚手持ち", "※以後は5を繰り返す", "●判別P", "24P目以降でCR表示が30の時", "※3枚掛け完了時のCR表示"});
  testsupport::CliResult r = RunCli({});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, utf8);

  r = RunCli({"bSlogai=0", "bResetOO=0", "--sjis"});
  EXPECT_EQ(r.exitCode, 0);
  settings::Settings both;
  both.bResetOO = 0;
  EXPECT_SAME_TEXT(r.out, Expected(both));
}

TEST(Cli, EngineErrorPrintsItsMessageAndExitsOne) {
  testsupport::CliResult r = RunCli({"bNoReset=1", "bSlogai=1"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "reelbo-report: \xE3\x83\x8E\xE3\x83\xBC\xE3\x83\xAA\xE3\x82\xBB\xE3\x83\x83\xE3\x83\x88"
                   "\xE6\xA9\x9F\xE3\x81\xAE\xE5\x88\xA4\xE5\x88\xA5\xE3\x81\xAF\xE4\xB8\x8D"
                   "\xE5\x8F\xAF\xE8\x83\xBD\xE3\x81\xA7\xE3\x81\x99\xE3\x80\x82\n");  // UTF-8

  r = RunCli({"bSlogai=1", "uHigh=97"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "reelbo-report: 減算値が異常です。\n");  // UTF-8
}

// A usage error is one line naming the problem and the hint to --help, never the help.
TEST(Cli, UsageErrorsExitTwo) {
  const struct {
    std::vector<std::string> args;
    const char* problem;
  } bad[] = {
      {{"uFoo=1"}, "unknown key: uFoo"},
      {{"uAdd=12a"}, "not a whole number: uAdd=12a"},
      {{"uAdd="}, "not a whole number: uAdd="},
      {{"uAdd=1.5"}, "not a whole number"},
      {{"uAdd=99999999999"}, "not a whole number"},
      {{"uAdd=-2147483649"}, "not a whole number"},
      {{"bSlogai"}, "unknown argument: bSlogai"},
      {{"=1"}, "unknown argument: =1"},
      {{"-o"}, "-o needs an argument"},
      {{"--svg="}, "--svg needs an argument"},
      {{"--bogus"}, "unknown option: --bogus"},
      {{"--sjis=1"}, "--sjis takes no argument"},
      {{"lPosX=10"}, "unknown key: lPosX"},  // INI keys that are no report setting
      {{"lPosY=10"}, "unknown key: lPosY"},
      {{"Version=4.0"}, "unknown key: Version"},
      // The first problem is the one named, and nothing after it is run.
      {{"--bogus", "--help"}, "unknown option: --bogus"},
  };
  for (const auto& c : bad) {
    SCOPED_TRACE(c.args[0]);
    EXPECT_TRUE(testsupport::IsUsageError(RunCli(c.args), c.problem));
  }
}

TEST(Cli, HelpAndVersion) {
  for (const char* help : {"--help", "-h"}) {
    testsupport::CliResult r = RunCli({"bSlogai=1", help, "--bogus"});  // acts when met
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out.rfind("usage: reelbo-report [--ini FILE] [KEY=VALUE ...]", 0), 0u) << r.out;
    // Every key an argument may set, as the help has always listed them.
    EXPECT_NE(r.out.find("\nKeys: bSlogai uMax bEven bScope uCR bResetOO bFixedMB uMaxBet bResetSS bMorning\n"
                         "      uRange nTestPlay uMaxLine bPreset bNoReset uAdd uHigh uLow, szPreset=TEXT\n"),
              std::string::npos)
        << r.out;
    // Every option is explained, and every line fits a terminal of 80 columns.
    for (const char* option : {"\n  --ini FILE ", "\n  KEY=VALUE ", "\n  --presets FILE ", "\n  --sjis ",
                               "\n  -o FILE ", "\n  --svg FILE ", "\n  --list-presets ", "\n  --stats ",
                               "\n  --tally K/N ", "\n  --help, -h ", "\n  --version "}) {
      EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
    size_t start = 0;
    for (size_t end; (end = r.out.find('\n', start)) != std::string::npos; start = end + 1) {
      EXPECT_LE(end - start, 79u) << r.out.substr(start, end - start);
    }
  }
  // The version of the build's project(), on one line.
  testsupport::CliResult r = RunCli({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "reelbo-report " REELBO_TEST_PROJECT_VERSION "\n");
}

TEST(Cli, HoldsValuesAsTheDialogsControlsWould) {
  // Spin values are held within their ranges, flags count as on when nonzero.
  settings::Settings held = SlogaiDefaults();
  held.uAdd = 999;
  held.uMax = 1;
  testsupport::CliResult r = RunCli({"bSlogai=7", "uAdd=5000", "uMax=-3", "--sjis"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_SAME_TEXT(r.out, Expected(held));

  held = SlogaiDefaults();
  held.uMax = 999;
  r = RunCli({"bSlogai=1", "uMax=2147483647", "uMaxBet=-2147483648", "--sjis"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_SAME_TEXT(r.out, Expected(held));

  // A compared value below the range is held at 0, which no method accepts.
  r = RunCli({"bSlogai=1", "uLow=-1"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "reelbo-report: 減算値が異常です。\n");  // UTF-8
}

// The UTF-8 output is code page 932 converted: ～ (0x8160) is U+FF5E, not the wave
// dash U+301C of the plain Shift-JIS table. The expected line is written out byte by byte.
TEST(Cli, Utf8OutputConvertsFromCodePage932) {
  testsupport::CliResult r = RunCli({"nTestPlay=40", "uLow=95"});
  EXPECT_EQ(r.exitCode, 0);
  // " 24P 1MED2BET 判別CR=29～30"
  const std::string line = " 24P 1MED2BET \xE5\x88\xA4\xE5\x88\xA5" "CR=29\xEF\xBD\x9E" "30\r\n";
  EXPECT_NE(r.out.find("\r\n" + line), std::string::npos) << r.out;
}

}  // namespace
