// reelbo-report --estimate and --list-presets --json: the JSON contract, the figures
// against the independent reference table, the refusals, and the preset file's warnings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "platform/cp932.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

#if REELBO_TEST_JSON
#include <nlohmann/json.hpp>
#endif

namespace {

namespace fs = std::filesystem;
using testsupport::CliResult;
using testsupport::IsUsageError;
using testsupport::RunCli;

// Runs reelbo-report through RunCli on small preset and records files written to a scratch
// directory, or on the sample preset.dat beside the executable, and checks exit code, standard
// output and standard error. Args puts --estimate and the preset file in front of a test's own
// options; ReadReference and ExpectClose hold the printed numbers against a table in the test
// data. Tests that parse output assert exit code 0 first, so a failed run shows its error text
// instead of a parse exception. They are built only with REELBO_TEST_JSON; the tests of refusals
// and ignored preset lines compare text and are always built.
std::string SamplePresets() { return (fs::path(REELBO_REPORT_EXE).parent_path() / "preset.dat").string(); }

// Machine T: the counted elements and judge rates of the reference table's first cases
// (tests/data/estimate/estimate_cases.txt; 1e300 adds nothing a double holds to a rate).
// N: a machine with nothing to estimate from.
const std::string kPresets = std::string(
    "T,256,97,98,99,100,101,102\r\n"
    "R1,0.387,1,1,1,1,1,1,1e300,1e300,1e300,1e300,1e300,1e300\r\n"
    "R2,0.457,1e300,1e300,1e300,1e300,1e300,1e300,1,1,1,1,1,1\r\n"
    ";@rate BIG,299.3,297.9,295.2,290.0,282.5,273.1\r\n"
    ";@rate REG,440.0,420.1,400.5,370.2,340.0,310.7\r\n") +
    sj<";@rate ぶどう,6.50,6.45,6.35,6.25,6.15,6.00\r\n;@minGames ぶどう,1000\r\n"> +
    ";@payout,97.0,98.5,100.5,103.0,106.0,110.0\r\n"
    "N,256,1,2,3,4,5,6\r\n";

// Owns the scratch directory of one test. The paths Write returns point into it, so the object has
// to outlive the runs that read them.
struct Files {
  testsupport::ScratchDir dir{"estimate-cli"};
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path p = dir.path() / name;
    // Binary mode keeps the \r\n of the preset texts as written. The stream is a temporary that
    // closes at the end of this statement, so the bytes are on file before a run opens the path.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
};

// The preset file comes first and the options of the case last, so a case table can hold just what
// differs from run to run.
std::vector<std::string> Args(const std::string& presets, std::vector<std::string> more) {
  std::vector<std::string> args = {"--estimate", "--presets", presets};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

#if REELBO_TEST_JSON
using nlohmann::json;

// The reference's figures of one case, by its name.
struct Reference {
  // figures holds, in this order, atLeast4, atLeast5, atLeast6 and the expected setting; leans
  // follows the order of the report's elements.
  std::vector<double> posterior, figures, leans;
  int from = 0, to = 0;
  double mass = 0;
};
// Walks the whole table and collects the rows that stand between the wanted "case" row and the
// next one. A name that is not in the table gives an empty Reference, which is why the caller
// asserts six posterior values before it indexes them.
Reference ReadReference(const std::string& name) {
  Reference ref;
  bool inCase = false;
  for (const std::vector<std::string>& f : testsupport::ReadTableRows("estimate/estimate_cases.txt")) {
    if (f[0] == "case") {
      std::string n;
      // The row reader has split the case name into fields, so it is joined again with single
      // spaces; the name passed in must be spelled with single spaces too.
      for (size_t i = 1; i < f.size(); ++i) n += (i > 1 ? " " : "") + f[i];
      // Set anew at each case row, so the next case ends the collecting as well as starting its
      // own.
      inCase = n == name;
    }
    if (!inCase) continue;
    auto numbers = [&](std::vector<double>& v) {
      for (size_t i = 1; i < f.size(); ++i) v.push_back(std::stod(f[i]));
    };
    if (f[0] == "posterior") numbers(ref.posterior);
    if (f[0] == "figures") numbers(ref.figures);
    if (f[0] == "lean") numbers(ref.leans);
    // The comma operators keep all three assignments under the one if.
    if (f[0] == "run") ref.from = std::stoi(f[1]), ref.to = std::stoi(f[2]), ref.mass = std::stod(f[3]);
  }
  return ref;
}

// The bound is 1e-12 times scale: passing the expected value makes it relative (0.25 allows
// 2.5e-13), passing 1 makes it absolute. The scale must not be negative, or no difference could
// pass.
void ExpectClose(double actual, double expected, double scale) {
  EXPECT_LE(std::abs(actual - expected), 1e-12 * scale) << actual << " vs " << expected;
}

TEST(EstimateCli, TheFiguresOfTheReferenceAndTheContractsMembers) {
  Files files;
  const std::string presets = files.Write("p.dat", kPresets);
  const CliResult r = RunCli(Args(presets, {"--machine", "T", "--games", "3000", "--count", "BIG=12", "--count",
                                            "REG=9", "--count", "ぶどう=470", "--judge", "T設定4=30/100",
                                            "--prior-pattern", "normal", "--play-on", "1000", "--coin-yen", "21.5"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  ASSERT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
  const json j = json::parse(r.out);
  std::vector<std::string> keys;
  for (const auto& [key, value] : j.items()) keys.push_back(key);
  for (const char* member : {"machine", "settings", "prior", "posterior", "atLeast4", "atLeast5", "atLeast6",
                             "expectedSetting", "likelyRun", "undecided", "elements", "payout", "playOn", "warnings"}) {
    // EXPECT and not ASSERT, so one run names all the members that are absent.
    EXPECT_TRUE(j.contains(member)) << member;
  }
  EXPECT_EQ(j["machine"], "T");
  EXPECT_EQ(j["settings"], json::parse("[1,2,3,4,5,6]"));
  // Compared exactly: the printed share must read back as the very double that 23.0 / 100 gives,
  // so digits lost in printing would show here.
  EXPECT_EQ(j["prior"][0].get<double>(), 23.0 / 100);
  const Reference ref = ReadReference("the same under the normal day's prior");
  ASSERT_EQ(ref.posterior.size(), 6u);
  // The scale is the share itself, so even a tiny posterior has to agree to about twelve digits.
  for (int t = 0; t < 6; ++t) ExpectClose(j["posterior"][t].get<double>(), ref.posterior[t], ref.posterior[t]);
  ExpectClose(j["atLeast4"].get<double>(), ref.figures[0], ref.figures[0]);
  ExpectClose(j["atLeast5"].get<double>(), ref.figures[1], ref.figures[1]);
  ExpectClose(j["atLeast6"].get<double>(), ref.figures[2], ref.figures[2]);
  ExpectClose(j["expectedSetting"].get<double>(), ref.figures[3], ref.figures[3]);
  EXPECT_EQ(j["likelyRun"]["from"], ref.from);
  EXPECT_EQ(j["likelyRun"]["to"], ref.to);
  ExpectClose(j["likelyRun"]["mass"].get<double>(), ref.mass, ref.mass);
  EXPECT_EQ(j["undecided"], false);
  // Three elements from the ;@rate lines, in the order of the file, then the judge tally at the
  // end; the indices below rest on that order.
  ASSERT_EQ(j["elements"].size(), 4u);
  EXPECT_EQ(j["elements"][2]["label"], "ぶどう");
  EXPECT_EQ(j["elements"][2]["kind"], "count");
  // A counted element is observed over --games, while the judge tally carries its own number of
  // trials, hence 3000 here and 100 below.
  EXPECT_EQ(j["elements"][2]["observed"], "470/3000");
  EXPECT_EQ(j["elements"][3]["label"], "T設定4");
  EXPECT_EQ(j["elements"][3]["kind"], "judge");
  EXPECT_EQ(j["elements"][3]["observed"], "30/100");
  // Scale 1 makes this bound absolute, so it does not shrink with the size of the lean.
  for (int i = 0; i < 4; ++i) ExpectClose(j["elements"][i]["lean"].get<double>(), ref.leans[i], 1);
  // 期待機械割 from the reference's shares; the run 1..3 holds payouts 97.0..100.5.
  const double payout[6] = {97.0, 98.5, 100.5, 103.0, 106.0, 110.0};
  double expected = 0;
  for (int t = 0; t < 6; ++t) expected += ref.posterior[t] * payout[t];
  ExpectClose(j["payout"]["expected"].get<double>(), expected, expected);
  // Worst and best are read straight from the machine's payout line, so they are compared without
  // a tolerance, unlike the weighted sum above.
  EXPECT_EQ(j["payout"]["worst"], 97.0);
  EXPECT_EQ(j["payout"]["best"], 100.5);
  EXPECT_EQ(j["playOn"]["games"], 1000);
  // Games times 3 coins bet times the gain per coin; T has no ;@bet line, and 3 is what is
  // expected then. A payout of 98.0 would give 3000 * -0.02 = -60 coins, and at 21.5 yen a coin
  // -1290 yen.
  const double coins = 1000 * 3 * (expected / 100 - 1);
  // Below a payout of 100 the coins are negative, so the scale needs the absolute value.
  ExpectClose(j["playOn"]["coins"].get<double>(), coins, std::abs(coins));
  ExpectClose(j["playOn"]["yen"].get<double>(), coins * 21.5, std::abs(coins * 21.5));
  EXPECT_EQ(j["warnings"], json::array());
}

TEST(EstimateCli, NullsWithoutPayoutOrPlayOnAndAFourSettingMachine) {
  // Sample machine D: settings 1, 2, 5 and 6 only, chosen by an entry, with typed shares.
  const CliResult r = RunCli(Args(SamplePresets(), {"bPreset=1", "szPreset=サンプル機D設定5", "--games", "100",
                                                    "--count", "BIG=1", "--prior-shares", "1,1,5,5,1,1"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const json j = json::parse(r.out);
  EXPECT_EQ(j["settings"], json::parse("[1,2,5,6]"));
  // The typed 5s fall on settings 3 and 4, which the machine lacks. They are dropped before the
  // shares are scaled: 1 + 1 + 1 + 1 = 4 gives 0.25 each, where keeping them would give 1/14.
  EXPECT_EQ(j["prior"], json::parse("[0.25,0.25,0,0,0.25,0.25]"));
  // prior and posterior stay six long, indexed by setting minus 1, although settings lists four:
  // index 2 is setting 3, with no share.
  EXPECT_EQ(j["posterior"][2], 0);
  // The member is still there without --play-on, as null.
  EXPECT_EQ(j["playOn"], nullptr);
  EXPECT_EQ(j["undecided"], true);  // 100 games: the run is every setting
  // The machine's payout lists 0 for the settings it lacks: the payout stands.
  EXPECT_TRUE(j["payout"].is_object());
  Files files;
  const CliResult n = RunCli(Args(files.Write("p.dat", "M,256,1,2,3,4,5,6\r\nR,1,4,3\r\n"), {"--judge", "M設定6=3/9"}));
  // No --machine and no entry: the machine of the --judge entry is not taken on its own.
  EXPECT_TRUE(IsUsageError(n, "--estimate needs a machine"));
  const CliResult m =
      RunCli(Args(files.Write("q.dat", "M,256,1,2,3,4,5,6\r\nR,1,4,3\r\n"), {"--machine", "M", "--judge", "M設定6=3/9"}));
  ASSERT_EQ(m.exitCode, 0) << m.err;
  const json k = json::parse(m.out);
  // M has no ;@payout line, so there is no figure to weigh. The judge tally alone is enough for an
  // estimate, without --games or --count.
  EXPECT_EQ(k["payout"], nullptr);
  EXPECT_EQ(k["elements"][0]["observed"], "3/9");
}

TEST(EstimateCli, EachRecordOfARecordsFile) {
  Files files;
  const std::string presets = files.Write("p.dat", kPresets);
  // Three records for three outcomes: a1 has two 1s in four trials, b2 has manual input in place
  // of an entry, and c3 has three 1s in three.
  const std::string records = files.Write("r.json", R"({"format": "reelbo-records", "version": 2, "ini": null, "presetFile": null, "priors": {}, "records": [
    {"id": "a1", "created": "2026-12-20T10:00:00.000Z", "name": "", "entry": "T設定4", "manual": null, "method": "slomaga", "variant": null, "readings": [], "tally": "0110"},
    {"id": "b2", "created": "2026-12-20T11:00:00.000Z", "name": "", "entry": null, "manual": {"add": 256, "target": 100, "compared": 99}, "method": "slomaga", "variant": null, "readings": [], "tally": "1"},
    {"id": "c3", "created": "2026-12-20T12:00:00.000Z", "name": "", "entry": "T設定5", "manual": null, "method": "slomaga", "variant": null, "readings": [], "tally": "111"}]})");
  // No --machine here: it follows from the entry of the record.
  const CliResult r = RunCli(Args(presets, {"--records", records, "--prior-pattern", "event"}));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> lines;
  // Takes the text before each newline; anything after the last newline would not be counted as a
  // line.
  for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(r.out.substr(at, end - at));
  }
  // The manual record keeps its place in the output, so lines and records match by position.
  ASSERT_EQ(lines.size(), 3u);
  // A record's line is the estimate of its tally with its id in front.
  for (const auto& [line, tally] : {std::pair{0, "T設定4=2/4"}, std::pair{2, "T設定5=3/3"}}) {
    const CliResult one = RunCli(Args(presets, {"--machine", "T", "--judge", tally, "--prior-pattern", "event"}));
    ASSERT_EQ(one.exitCode, 0) << one.err;
    json expected = json::parse(one.out);
    // json compares objects by their members and not by their order, so the id can be added after
    // parsing.
    expected["id"] = line == 0 ? "a1" : "c3";
    EXPECT_EQ(json::parse(lines[line]), expected);
  }
  // A record that cannot be estimated gets a problem on its own line; the exit code is still 0 and
  // c3 after it is estimated.
  EXPECT_EQ(json::parse(lines[1]), json::parse(R"({"id":"b2","problem":"a record of manual input has no machine"})"));
  EXPECT_TRUE(IsUsageError(RunCli(Args(presets, {"--records", records, "--games", "10"})), "do not go with --records"));
}

TEST(EstimateCli, ListPresetsAsJson) {
  const CliResult r = RunCli({"--list-presets", "--json", "--presets", SamplePresets()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const std::string first = r.out.substr(0, r.out.find('\n'));
  // Compared as text, which fixes the order of the members and the number format too: 290.0 in the
  // sample prints as 290. An element without a minimum shows minGames 0.
  EXPECT_EQ(first,
            R"({"machine":"サンプル機A","noReset":false,"addValue":256,"subtractValues":[97,98,99,100,101,102],)"
            R"("settings":[1,2,3,4,5,6],"elements":[{"label":"BIG","denominators":[299.3,297.9,295.2,290,282.5,273.1],)"
            R"("minGames":0},{"label":"REG","denominators":[440,420.1,400.5,370.2,340,310.7],"minGames":0},)"
            R"({"label":"ぶどう","denominators":[6.5,6.45,6.35,6.25,6.15,6],"minGames":1000}],)"
            R"("payout":[97,98.5,100.5,103,106,110],"bet":3})");
  int machines = 0;
  for (size_t at = 0, end; (end = r.out.find('\n', at)) != std::string::npos; at = end + 1) {
    // accept checks the syntax without throwing, so a bad line fails the expectation and the loop
    // goes on.
    EXPECT_TRUE(json::accept(r.out.substr(at, end - at)));
    ++machines;
  }
  EXPECT_EQ(machines, 4);
}
#endif

TEST(EstimateCli, BadInputIsAUsageError) {
  Files files;
  const std::string presets = files.Write("p.dat", kPresets);
  // args follows what Args puts in front; problem is a part of the message expected.
  struct Bad {
    std::vector<std::string> args;
    const char* problem;
  };
  // The preset file is good throughout, so the refusal comes from the options. N設定2 is a real
  // entry, but of machine N. BIG=6 and REG=5 are each within 10 games and fail by their sum, 11,
  // while BIG=11 fails alone.
  const std::vector<Bad> kBad = {
      {{"--machine", "T", "--games", "10", "--count", "XYZ=1"}, "the machine has no counted element XYZ"},
      {{"--machine", "T", "--judge", "T設定9=1/2"}, "no preset entry is named T設定9"},
      {{"--machine", "T", "--judge", "N設定2=1/2"}, "the entry N設定2 is not of the machine"},
      {{"--machine", "T", "--games", "10", "--count", "BIG=11"}, "is above the games"},
      {{"--machine", "T", "--games", "10", "--count", "BIG=6", "--count", "REG=5"}, "the counts together are above"},
      {{"--machine", "T", "--games", "-10"}, "--games needs a whole number"},
      {{"--machine", "T", "--games", "1.5"}, "--games needs a whole number"},
      {{"--machine", "T", "--games", "10", "--count", "BIG=-1"}, "--count needs LABEL=K"},
      {{"--machine", "T", "--games", "10", "--count", "BIG"}, "--count needs LABEL=K"},
      {{"--machine", "T", "--count", "BIG=1"}, "--count needs --games"},
      {{"--machine", "T", "--judge", "T設定4=3/2"}, "--judge needs ENTRY=K/N"},
      {{"--machine", "T", "--judge", "T設定4=3"}, "--judge needs ENTRY=K/N"},
      {{"--machine", "T", "--prior-shares", "1,2,3,4,5"}, "--prior-shares needs six shares"},
      {{"--machine", "T", "--prior-shares", "1,2,3,4,5,x"}, "--prior-shares needs six shares"},
      {{"--machine", "T", "--prior-shares", "1,2,3,4,5,-6"}, "--prior-shares needs six shares"},
      {{"--machine", "T", "--prior-shares", "0,0,0,0,0,0"}, "--prior-shares needs a share above 0"},
      {{"--machine", "T", "--prior-pattern", "weekend"}, "--prior-pattern needs even, normal or event"},
      {{"--machine", "T", "--prior-pattern", "even", "--prior-shares", "1,1,1,1,1,1"}, "do not go together"},
      {{"--machine", "T", "--play-on", "1e3"}, "--play-on needs a whole number"},
      {{"--machine", "T", "--coin-yen", "0"}, "--coin-yen needs"},
      {{"--machine", "N"}, "no counted element (;@rate line) and no judge tally"},
      {{"--machine", "Q"}, "no machine of the preset file is named Q"},
      {{"--games", "10"}, "--estimate needs a machine"},
      {{"--machine", "T", "--sjis"}, "--sjis does not go with --estimate"},
  };
  for (const Bad& bad : kBad) {
    // The last argument is shown on failure to tell which case it was.
    EXPECT_TRUE(IsUsageError(RunCli(Args(presets, bad.args)), bad.problem)) << bad.args.back();
  }
  // These three go without Args, since its --estimate would make the first one valid to use.
  EXPECT_TRUE(IsUsageError(RunCli({"--games", "10"}), "--games goes only with --estimate"));
  EXPECT_TRUE(IsUsageError(RunCli({"--json"}), "--json goes only with --list-presets"));
  EXPECT_TRUE(IsUsageError(RunCli({"--list-presets", "--json", "--sjis"}), "--sjis does not go with --json"));
}

// An extension line that cannot be taken is reported on standard error with its line and
// changes nothing else: the list and the report are those of the file without it.
TEST(EstimateCli, IgnoredExtensionLinesAreWarnings) {
  Files files;
  const std::string plain = "X,256,97,98,99,100,101,102\r\nY,1,4.0,3.2\r\n";
  const std::string with = files.Write("with.dat", ";@bet,2\r\n" + plain + ";@rate BIG,1,2\r\n;@colour,1\r\n");
  const std::string without = files.Write("without.dat", plain);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--list-presets"},
                                               std::vector<std::string>{"bPreset=1", "szPreset=X設定4"}}) {
    // Both runs get the same options and differ in the preset file alone, so a difference in
    // output can only come from the added lines.
    std::vector<std::string> a = args, b = args;
    a.insert(a.end(), {"--presets", with});
    b.insert(b.end(), {"--presets", without});
    const CliResult ra = RunCli(a), rb = RunCli(b);
    EXPECT_EQ(ra.exitCode, 0);
    EXPECT_EQ(ra.out, rb.out);
    EXPECT_EQ(rb.err, "");
    // The whole of standard error is compared: one warning per ignored line, in file order, and
    // nothing more.
    EXPECT_EQ(ra.err, "reelbo-report: " + with + ": line 1: an extension line before the first machine line; the line is ignored\n"
                      "reelbo-report: " + with + ": line 4: an extension line with the wrong count of numbers; the line is ignored\n"
                      "reelbo-report: " + with + ": line 5: an extension line of an unknown keyword; the line is ignored\n");
  }
}

}  // namespace
