// reelbo-report --plays N: the BIG-end procedures play by play, compared with the
// test-play listing of the report for the same settings (nTestPlay=N), read from its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "support/golden.h"

namespace {

namespace fs = std::filesystem;

std::string SamplePresets() { return (fs::path(REELBO_REPORT_EXE).parent_path() / "preset.dat").string(); }

// Takes args by value, so the caller's list stays as it was and can be extended again for the next
// run.
std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The listings of a UTF-8 report as --plays writes them: each BIG-end section's
// "●テストプレイ" lines, the variant taken from the section's title.
std::string ListingAsJsonLines(const std::string& report) {
  // Groups 1 to 3 are the play, MED and BET; 4 and 5 the bounds of the judge CR; 6 the displays
  // whose run starts there. " 24P 1MED2BET 判別CR=29～30" gives 24, 1, 2, 29 and 30, with group 6
  // unmatched.
  static const std::regex kPlay(
      R"(^ *(\d+)P (\d)MED(\d)BET(?: 判別CR= *(-?\d+)(?:～ *(-?\d+))?(?: *←CR=([0-9,]+)の連続開始点)?)?$)");
  std::istringstream lines(report);
  std::string out, variant;
  bool listing = false;
  for (std::string line; std::getline(lines, line);) {
    // Report lines end in CR LF and getline removes only the LF. A CR left in place would keep the
    // pattern from matching the whole line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("[BIG終了後設定判別手順", 0) == 0) {
      // The title tells the variants apart: one containing "落とさない" is "keep", any other is "drop".
      // The value holds for the plays that follow until the next such title.
      variant = line.find("落とさない") != std::string::npos ? "keep" : "drop";
      listing = false;
      continue;
    }
    if (line.rfind("●テストプレイ", 0) == 0) {
      listing = true;
      continue;
    }
    std::smatch m;
    // The first line that is not a play ends the listing, so a similar line further down is not
    // picked up before another "●テストプレイ" heading.
    if (!listing || !std::regex_match(line, m, kPlay)) {
      listing = false;
      continue;
    }
    out += "{\"procedure\":\"" + variant + "\",\"play\":" + m[1].str() + ",\"med\":" + m[2].str() +
           ",\"bet\":" + m[3].str() + ",\"judgeCr\":";
    if (m[4].matched) {
      // A single judge CR is written as a range with equal ends: 29 becomes [29,29], while 29～30
      // becomes [29,30]. A play without one gets null.
      out += "[" + m[4].str() + "," + (m[5].matched ? m[5].str() : m[4].str()) + "]";
    } else {
      out += "null";
    }
    out += ",\"judgeStartFor\":[" + (m[6].matched ? m[6].str() : "") + "]}\n";
  }
  return out;
}

TEST(PlaysCli, PrintsWhatTheTestPlayListingShows) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    int plays;
  };
  const std::string presets = SamplePresets();
  // The last member is how many plays to ask for, passed both as nTestPlay to the report and as
  // the count to --plays.
  const Case cases[] = {
      {"default, both variants", {"bResetOO=0"}, 30},
      {"drop only", {}, 25},
      {"MAX-BET fixed at 5", {"bResetOO=0", "bFixedMB=1", "uMaxBet=5"}, 30},
      {"judge CR 1", {"bResetOO=0", "uCR=1"}, 40},
      {"judge CR 50", {"bResetOO=0", "uCR=50"}, 40},
      {"BET-button plays with judge CR ranges", {"bResetOO=0", "uAdd=100", "uHigh=43", "uLow=38"}, 20},
      {"preset entry", {"bResetOO=0", "bPreset=1", "szPreset=サンプル機A設定6", "--presets", presets}, 30},
      {"past the judge plays of displays 29 and 31", {"uCR=30"}, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string n = std::to_string(c.plays);
    testsupport::CliResult report = testsupport::RunCli(With(c.args, {"nTestPlay=" + n}));
    ASSERT_EQ(report.exitCode, 0) << report.err;
    const std::string expected = ListingAsJsonLines(report.out);
    // Without this check, a listing the parser failed to recognise would equal an empty --plays
    // output and the case would pass without comparing anything.
    ASSERT_FALSE(expected.empty());
    testsupport::CliResult plays = testsupport::RunCli(With({"--plays", n}, c.args));
    ASSERT_EQ(plays.exitCode, 0) << plays.err;
    EXPECT_TRUE(plays.err.empty());
    EXPECT_SAME_UTF8_TEXT(plays.out, expected);
  }
}

TEST(PlaysCli, NoProcedureOrNoReportIsExitOneWithTheMessage) {
  // The report's own message for settings that give none.
  const std::vector<std::string> bad = {"uHigh=50"};
  // The message is taken from a run of the report itself, so the test holds whatever its wording,
  // as long as --plays prints the same.
  testsupport::CliResult report = testsupport::RunCli(bad);
  ASSERT_EQ(report.exitCode, 1);
  testsupport::CliResult plays = testsupport::RunCli(With({"--plays", "5"}, bad));
  EXPECT_EQ(plays.exitCode, 1);
  EXPECT_EQ(plays.err, report.err);
  EXPECT_TRUE(plays.out.empty());
  // Here the refusal comes from --plays: bSlogai=1 alone does give a report, but not one with a
  // BIG-end procedure to list.
  for (const char* setting : {"bNoReset=1", "bSlogai=1"}) {
    SCOPED_TRACE(setting);
    testsupport::CliResult r = testsupport::RunCli({"--plays", "5", setting});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("no BIG-end procedure"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(PlaysCli, ABadCountIsAUsageError) {
  // Counts from 1 to 10000 are taken, so 0 and 10001 lie just outside. "5x" shows that a number
  // followed by other text is refused, not cut short.
  for (const char* n : {"0", "-3", "10001", "abc", "5x", ""}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli({"--plays", n}), "--plays"));
  }
  EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli({"--plays", "5", "--sjis"}), "--sjis"));
  // The bound itself is taken.
  testsupport::CliResult r = testsupport::RunCli({"--plays", "10000"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The comma after the number makes sure that play 10000 itself was printed.
  EXPECT_NE(r.out.find("\"play\":10000,"), std::string::npos);
}

}  // namespace
