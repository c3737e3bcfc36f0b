// reelbo-report --svg FILE: the chart beside the report, which still goes where it goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cli/run_cli.h"
#include "platform/file_io.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunCli;

// A failed read is recorded with EXPECT, since ASSERT cannot be used in a function that returns a
// value. The caller then goes on with whatever was read, so a missing file shows up as a failure
// naming its path and, as a rule, as a mismatch after it.
std::string Slurp(const fs::path& p) {
  std::string s;
  EXPECT_TRUE(platform::ReadFileBytes(p, s)) << p;
  return s;
}

TEST(ChartCli, WritesTheChartAndTheReportAsBefore) {
  struct Case {
    // Key=value arguments put first in the runs of the case, so that these runs differ only in the
    // output options added later.
    std::vector<std::string> settings;
    const char* golden;
  };
  for (const Case& c : {Case{{}, "golden/chart_default.svg"},
                        Case{{"bSlogai=1"}, "golden/chart_slogai_default.svg"}}) {
    SCOPED_TRACE(c.golden);
    // The baseline is a run without --svg. Comparing the next run's output with it shows that
    // asking for a chart leaves standard output unchanged.
    const testsupport::CliResult plain = RunCli(c.settings);
    ASSERT_EQ(plain.exitCode, 0);
    const testsupport::ScratchDir scratch("reelbo-cli-chart");
    const fs::path dir = scratch.path();
    const std::string svg = (dir / "chart.svg").string(), txt = (dir / "r.txt").string();

    std::vector<std::string> args = c.settings;
    args.insert(args.end(), {"--svg", svg});
    testsupport::CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, plain.out);
    EXPECT_SAME_UTF8_TEXT(Slurp(svg), testsupport::ReadTestData(c.golden));

    // With -o both files are written and nothing goes to standard output; an old chart
    // file is replaced as a whole.
    ASSERT_TRUE(platform::WriteFileReplacing(svg, std::string(300000, 'x')));
    // The list already holds --svg, so this run asks for both files, and r.out has to be empty.
    args.insert(args.end(), {"-o", txt});
    r = RunCli(args);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_SAME_UTF8_TEXT(Slurp(svg), testsupport::ReadTestData(c.golden));
    // The file named by -o holds Shift-JIS while standard output is UTF-8 by default, so the
    // expected text comes from a run with --sjis and not from plain.out.
    std::vector<std::string> sjis = c.settings;
    sjis.push_back("--sjis");
    EXPECT_SAME_TEXT(Slurp(txt), RunCli(sjis).out);
  }
}

TEST(ChartCli, SettingsWithoutAReportFailAsTheReportDoesAndWriteNoChart) {
  for (const std::vector<std::string>& settings :
       std::vector<std::vector<std::string>>{{"bSlogai=1", "bNoReset=1"}, {"uHigh=97"}, {"uHigh=171"}}) {
    SCOPED_TRACE(settings[0]);
    const testsupport::CliResult plain = RunCli(settings);
    // The case rests on settings that give no report. If they ever gave one, the comparisons below
    // would say nothing about failing runs, so the test stops here.
    ASSERT_EQ(plain.exitCode, 1);
    const testsupport::ScratchDir scratch("reelbo-cli-chart");
    const std::string svg = (scratch.path() / "chart.svg").string();
    std::vector<std::string> args = settings;
    args.insert(args.end(), {"--svg", svg});
    const testsupport::CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, plain.exitCode);
    EXPECT_EQ(r.err, plain.err);
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(fs::exists(svg));
  }
}

TEST(ChartCli, AChartThatCannotBeWrittenExitsOneAndOneWithoutAReportTwo) {
  const testsupport::ScratchDir scratch("reelbo-cli-chart");
  const std::string dir = scratch.path().string();
  // The folder "missing" is never created, so the chart cannot be written although the default
  // settings do give a report. Standard output must stay empty too: the report is not printed when
  // its chart fails.
  testsupport::CliResult r = RunCli({"--svg", dir + "/missing/chart.svg"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot write " + dir + "/missing/chart.svg"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");

  // The first case lacks the option's value; the other two combine --svg with modes that print
  // something other than a report. All three must be refused as usage errors, with no chart left
  // behind.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--svg"}, {"--list-presets", "--svg", dir + "/c.svg"}, {"--stats", "--svg", dir + "/c.svg"}}) {
    SCOPED_TRACE(args[0]);
    EXPECT_TRUE(testsupport::IsUsageError(RunCli(args)));
    EXPECT_FALSE(fs::exists(dir + "/c.svg"));
  }
}

TEST(ChartCli, APhoneWidthIsDrawnAtThatWidthAndTheDesktopOtherwise) {
  const testsupport::ScratchDir scratch("reelbo-cli-chart");
  const std::string svg = (scratch.path() / "chart.svg").string();
  // A width of 336 is used as given, 10 is raised to 240, and 0 gives the same 720 as asking for
  // 720. The space that ends each opening pins the whole number, so "336 " would not match a width
  // of 3360.
  for (const auto& [width, opening] : std::vector<std::pair<std::string, std::string>>{
           {"336", "viewBox=\"0 0 336 "}, {"10", "viewBox=\"0 0 240 "}, {"0", "viewBox=\"0 0 720 "},
           {"720", "viewBox=\"0 0 720 "}}) {
    SCOPED_TRACE(width);
    testsupport::CliResult r = RunCli({"--svg", svg, "--svg-width", width});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(Slurp(svg).find(opening), std::string::npos);
  }
  // The loop writes to one path, so this reads the chart of its last entry, 720. It must equal the
  // chart drawn with no --svg-width at all; an entry of another width put last in the list would
  // break this check.
  EXPECT_SAME_UTF8_TEXT(Slurp(svg), testsupport::ReadTestData("golden/chart_default.svg"));
  // Refused in turn: a width without --svg, a negative one, one that is not a number, a missing
  // value, and a width in a mode that draws no chart.
  for (const auto& [args, problem] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"--svg-width", "336"}, "--svg-width goes only with --svg"},
           {{"--svg", svg, "--svg-width", "-1"}, "--svg-width needs a width in pixels, 0 or more: -1"},
           {{"--svg", svg, "--svg-width", "wide"}, "--svg-width needs a width in pixels, 0 or more: wide"},
           {{"--svg", svg, "--svg-width"}, "--svg-width"},
           {{"--list-presets", "--svg-width", "336"}, "--svg-width"}}) {
    // The last argument is the label because three of the cases start with the same "--svg".
    SCOPED_TRACE(args.back());
    EXPECT_TRUE(testsupport::IsUsageError(RunCli(args), problem));
  }
}

TEST(ChartCli, APresetChartIsTitledWithTheMachine) {
  const testsupport::ScratchDir scratch("reelbo-cli-chart");
  const std::string svg = (scratch.path() / "chart.svg").string();
  const fs::path presets = fs::path(REELBO_REPORT_EXE).parent_path() / "preset.dat";
  // "サンプル機A設定6" on the command line (UTF-8); the title adds "判別".
  const std::string entry = "\xE3\x82\xB5\xE3\x83\xB3\xE3\x83\x97\xE3\x83\xAB\xE6\xA9\x9F" "A"
                            "\xE8\xA8\xAD\xE5\xAE\x9A" "6";
  testsupport::CliResult r =
      RunCli({"bPreset=1", "szPreset=" + entry, "--presets", presets.string(), "--svg", svg});
  // Stops here on failure, as there would be no chart to read a title from.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string chart = Slurp(svg);
  EXPECT_NE(chart.find("<title>" + entry + "\xE5\x88\xA4\xE5\x88\xA5</title>"), std::string::npos)
      << chart.substr(0, 300);
}

}  // namespace
