// reelbo-report --stats --records FILE [--entry TEXT]: the tallies of the page's play
// records, judged as --stats --tally judges a tally; damaged and foreign files refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#if REELBO_TEST_JSON
#include <nlohmann/json.hpp>
#endif

#include "cli/run_cli.h"
#include "platform/file_io.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Writes play records as JSON, runs reelbo-report --stats --records on them and checks the line
// printed for each record of the chosen entry. Stats gets the expected figures from a --stats
// --tally run of the same program, while Reference looks up numbers computed apart from it.
// WithTallies extends the base text kRecords, and other tests alter it by replacing a piece of it,
// so its exact wording matters to them. Tests that read figures out of the lines need
// REELBO_TEST_JSON; those on refused files, on the table of good and bad files and on clashing
// options are always built.
std::string SamplePresets() { return (fs::path(REELBO_REPORT_EXE).parent_path() / "preset.dat").string(); }

// A records file as the page exports it (docs/records.md): two records of entry
// サンプル機A設定6 (one marked as a conflict), one of another entry, one of manual input.
const char kRecords[] = R"({
  "format": "reelbo-records",
  "version": 1,
  "ini": null,
  "presetFile": null,
  "records": [
    {"id": "a1", "created": "2026-12-20T10:00:00.000Z", "name": "123番台", "entry": "サンプル機A設定6",
     "manual": null, "method": "slomaga", "variant": "drop",
     "readings": [{"play": 24, "display": 30, "verdict": "target"}], "tally": "0110", "conflict": true},
    {"id": "b2", "created": "2026-12-20T11:00:00.000Z", "name": "", "entry": "サンプル機A設定5",
     "manual": null, "method": "slomaga", "variant": null, "readings": [], "tally": "1"},
    {"id": "c3", "created": "2026-12-20T12:00:00.000Z", "name": "a\"b", "entry": "サンプル機A設定6",
     "manual": null, "method": "slomaga", "variant": null, "readings": [], "tally": "", "future": 1},
    {"id": "d4", "created": "2026-12-20T13:00:00.000Z", "name": "", "entry": null,
     "manual": {"add": 256, "target": 100, "compared": 97}, "method": "slomaga", "variant": null,
     "readings": [], "tally": "111"}
  ]
}
)";

// Judges one tally given as K/N for サンプル機A設定6 and returns the JSON object, ready to be set into
// the line expected for a record.
std::string Stats(const std::string& tally) {
  testsupport::CliResult r = testsupport::RunCli(
      {"--stats", "--tally", tally, "bPreset=1", "szPreset=サンプル機A設定6", "--presets", SamplePresets()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // The newline has to go because the object is embedded in a longer line. The check for empty
  // comes first, since back() on an empty string is undefined.
  if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r.out;
}

TEST(RecordsCli, JudgesTheTallyOfEachRecordOfTheEntry) {
  testsupport::ScratchDir dir("records-cli");
  const std::string file = (dir.path() / "records.json").string();
  ASSERT_TRUE(platform::WriteFileReplacing(file, kRecords));
  // a1's tally 0110 counts as 2/4 and c3's empty one as 0/0, which still gets a line. b2 is of
  // another entry and d4 has none, so neither appears. A record without a conflict member prints
  // false, the quote in c3's name is escaped again, and its unknown member "future" is passed
  // over.
  const std::string expected =
      "{\"id\":\"a1\",\"created\":\"2026-12-20T10:00:00.000Z\",\"name\":\"123番台\",\"conflict\":true,\"stats\":" +
      Stats("2/4") + "}\n" +
      "{\"id\":\"c3\",\"created\":\"2026-12-20T12:00:00.000Z\",\"name\":\"a\\\"b\",\"conflict\":false,\"stats\":" +
      Stats("0/0") + "}\n";
  // Version 2 adds the priors (none here) and the verdict judge, which the lines do not use.
  std::string version2 = kRecords;
  // 12 is the length of "version": 1 with its quotes, so nothing but the number changes.
  version2.replace(version2.find("\"version\": 1"), 12, "\"version\": 2");
  const std::string file2 = (dir.path() / "records2.json").string();
  ASSERT_TRUE(platform::WriteFileReplacing(file2, version2));
  testsupport::CliResult r2 = testsupport::RunCli(
      {"--stats", "--records", file2, "--entry", "サンプル機A設定6", "--presets", SamplePresets()});
  EXPECT_EQ(r2.exitCode, 0) << r2.err;
  EXPECT_EQ(r2.out, expected);
  // The entry can be named by --entry or by the preset settings; both have to select the same
  // records.
  for (const std::vector<std::string>& entry :
       {std::vector<std::string>{"--entry", "サンプル機A設定6"}, {"bPreset=1", "szPreset=サンプル機A設定6"}}) {
    std::vector<std::string> args = {"--stats", "--records", file, "--presets", SamplePresets()};
    args.insert(args.end(), entry.begin(), entry.end());
    testsupport::CliResult r = testsupport::RunCli(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expected);
  }
}

#if REELBO_TEST_JSON
// The reference row of the kind whose fields from 1 on begin with fields
// (tests/data/stats/make_role_stats_cases.py, computed apart from the program).
std::vector<std::string> Reference(const std::string& kind, const std::vector<std::string>& fields) {
  for (const auto& row : testsupport::ReadTableRows("stats/role_stats_cases.txt")) {
    // A row needs the kind and one column per field; without the length check std::equal would
    // read past the end of a short row.
    if (row[0] != kind || row.size() <= fields.size()) continue;
    // The fields are compared as text, so callers must write numbers with the digits the table
    // has: "0.10" would not find "0.1".
    if (std::equal(fields.begin(), fields.end(), row.begin() + 1)) return row;
  }
  ADD_FAILURE() << "no " << kind << " row for " << fields[0] << " " << fields[1];
  // The failure is already recorded. Twenty zeros let the caller's indexing and std::stod go on
  // instead of crashing the test program.
  return std::vector<std::string>(20, "0");
}

::testing::AssertionResult Near(const nlohmann::json& got, const std::string& expected) {
  // For digits taken from the reference table, with a relative bound of 1e-9. The overload for a
  // double is tighter, 1e-12, as the test works that value out itself.
  const double want = std::stod(expected);
  // is_number comes first because get<double> throws on a null or a string; such a value becomes a
  // plain failure that shows what was there.
  if (got.is_number() && std::fabs(got.get<double>() - want) <= 1e-9 * std::fabs(want)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got " << got.dump() << ", expected " << expected;
}
::testing::AssertionResult Near(const nlohmann::json& got, double want) {
  if (got.is_number() && std::fabs(got.get<double>() - want) <= 1e-12 * std::fabs(want)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got " << got.dump() << ", expected " << want;
}

// kRecords with two more records of サンプル機A設定6: e5 with 50 appearances in 110
// trials, f6 with none in 20.
std::string WithTallies() {
  std::string records = kRecords;
  // The end of d4, the last record of kRecords. If that text changes, find returns npos and
  // replace throws.
  const std::string last = "\"tally\": \"111\"}";
  const auto more = [](const char* id, const std::string& tally) {
    // Starts with a comma, so the new record continues the list after the one before it.
    return std::string(",\n    {\"id\": \"") + id + "\", \"created\": \"2026-12-20T14:00:00.000Z\", \"name\": \"\", " +
           "\"entry\": \"サンプル機A設定6\", \"manual\": null, \"method\": \"slomaga\", \"variant\": null, " +
           "\"readings\": [], \"tally\": \"" + tally + "\"}";
  };
  // e5 and f6 go in after d4 in this order, so among the lines of the entry they are at index 2
  // and 3, behind a1 and c3. e5 has 50 ones and 60 zeros, 110 trials.
  records.replace(records.find(last), last.size(),
                  last + more("e5", std::string(50, '1') + std::string(60, '0')) + more("f6", std::string(20, '0')));
  return records;
}

// One JSON value per line; a line that does not parse throws and so fails the test.
std::vector<nlohmann::json> JsonLines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  for (size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1) {
    lines.push_back(nlohmann::json::parse(out.substr(at, end - at)));
  }
  return lines;
}

// Every --stats option reaches every line as it reaches --stats --tally: the prior, the
// error levels and the limit of the sequential test, and the picture of the rules.
TEST(RecordsCli, TheStatsOptionsActOnEveryLine) {
  // サンプル機A: ベル 1/4.0 and 1/3.2, リプレイ 1/7.3 and 1/6.9, for every setting.
  const std::string a = "0.386986301369863", b = "0.45742753623188404";
  testsupport::ScratchDir dir("records-cli");
  const std::string file = (dir.path() / "records.json").string(), svg = (dir.path() / "oc.svg").string();
  const std::string records = WithTallies();
  ASSERT_TRUE(platform::WriteFileReplacing(file, records));
  // --beta is joined to its value and the other options are not, so both spellings are used.
  testsupport::CliResult r = testsupport::RunCli({"--stats", "--records", file, "--entry", "サンプル機A設定6",
                                                  "--presets", SamplePresets(), "--prior", "0.1", "--alpha", "0.01",
                                                  "--beta=0.1", "--max-trials", "200", "--svg-oc", svg});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<nlohmann::json> lines = JsonLines(r.out);
  ASSERT_EQ(lines.size(), 4u) << r.out;  // a1, c3, e5, f6
  // The row repeats the kind and the five search fields, so results begin at index 6: four for the
  // target, then four for the compared setting from index 10. With four fields, the design row has
  // its results from index 5.
  const auto exact = Reference("exact", {a, b, "0.01", "0.1", "200"});
  const auto design = Reference("design", {a, b, "0.01", "0.1"});
  const auto sprt = Reference("sprt", {a, b});  // the steps do not depend on the levels
  // The bounds of the sequential test from the two error levels: ln((1 - beta) / alpha) = ln 90,
  // about 4.50, and ln(beta / (1 - alpha)), about -2.29.
  const double upper = std::log(0.9 / 0.01), lower = std::log(0.1 / 0.99);
  for (const nlohmann::json& line : lines) {
    SCOPED_TRACE(line["id"].get<std::string>());
    const nlohmann::json& st = line["stats"];
    EXPECT_TRUE(Near(st["prior"], "0.1"));
    EXPECT_TRUE(Near(st["sprt"]["upper"], upper));
    EXPECT_TRUE(Near(st["sprt"]["lower"], lower));
    EXPECT_EQ(st["sprtExact"]["maxTrials"], 200);
    const char* keys[] = {"pass", "fail", "undecided", "expectedTrials"};
    for (int i = 0; i < 4; ++i) {
      EXPECT_TRUE(Near(st["sprtExact"]["target"][keys[i]], exact[6 + i])) << keys[i];
      EXPECT_TRUE(Near(st["sprtExact"]["compared"][keys[i]], exact[10 + i])) << keys[i];
    }
    // Trials and cut are whole numbers, so they are compared exactly.
    EXPECT_EQ(st["design"]["trials"], std::stoll(design[5]));
    EXPECT_EQ(st["design"]["cut"], std::stoll(design[6]));
  }
  // e5: the posterior under the prior 0.1, from the reference.
  const auto prior = Reference("prior", {a, b, "0.1", "50", "110"});
  // Shows that index 2 is e5 before its figures are compared.
  EXPECT_EQ(lines[2]["stats"]["tally"]["trials"], 110);
  EXPECT_TRUE(Near(lines[2]["stats"]["tally"]["posteriorTarget"], prior[6]));
  EXPECT_EQ(lines[2]["stats"]["tally"]["bayesVerdict"], prior[7]);
  // f6: 20 misses sum to 20 x missStep, about -2.44: below the lower bound of these levels
  // (-2.29), so the test fails it; under the defaults (-2.94) it would go on.
  const double llr = 20 * std::stod(sprt[4]);
  // Guards the case itself: the sum has to lie between the default lower bound and the one set
  // here, or the verdict below would not tell whether the levels were used.
  ASSERT_TRUE(llr < lower && llr > std::log(0.05 / 0.95)) << llr;
  EXPECT_TRUE(Near(lines[3]["stats"]["tally"]["llr"], llr));
  EXPECT_EQ(lines[3]["stats"]["tally"]["verdict"], "fail");
  // The picture is the entry's rules under the same levels and limit.
  std::string picture;
  ASSERT_TRUE(platform::ReadFileBytes(svg, picture));
  // The texts carry the options as given: 1% from --alpha 0.01, 10% from --beta 0.1 and, below,
  // 200 from --max-trials.
  EXPECT_NE(picture.find("誤判定 低設定1%・高設定10%以下"), std::string::npos);
  EXPECT_NE(picture.find("逐次検定（上限200回）"), std::string::npos);
}

// The page's file holds the prior its panel kept per entry: the lines take the entry's,
// unless --prior is given; a file without one (version 1) takes 0.5.
TEST(RecordsCli, ThePriorIsTheFilesForTheEntryUnlessGiven) {
  // The sums of the sub-role rates: 1/4.0 + 1/7.3 = 0.25 + 0.13699 for the compared setting and
  // 1/3.2 + 1/6.9 = 0.3125 + 0.14493 for the target.
  const std::string a = "0.386986301369863", b = "0.45742753623188404";
  testsupport::ScratchDir dir("records-cli");
  const std::string file = (dir.path() / "records.json").string();
  std::string records = WithTallies();
  records.replace(records.find("\"version\": 1"), 12, "\"version\": 2");
  // A length of 0 makes this an insertion in front of the records member. The priors are percents
  // held as text, and the 25 of another entry would show if the wrong one were taken.
  records.replace(records.find("\"records\""), 0,
                  "\"priors\": {\"サンプル機A設定5\": \"25\", \"サンプル機A設定6\": \"10\"},\n  ");
  ASSERT_TRUE(platform::WriteFileReplacing(file, records));
  // Without an option the file's "10" becomes 0.1; with --prior the option wins, and it is a
  // fraction, not a percent.
  const struct {
    std::vector<std::string> options;
    const char* prior;
  } cases[] = {{{}, "0.1"}, {{"--prior", "0.25"}, "0.25"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prior);
    std::vector<std::string> args = {"--stats", "--records", file, "--entry", "サンプル機A設定6", "--presets",
                                     SamplePresets()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    testsupport::CliResult r = testsupport::RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<nlohmann::json> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    for (const nlohmann::json& line : lines) EXPECT_TRUE(Near(line["stats"]["prior"], c.prior));
    // e5's posterior from the reference's sum: 1 / (1 + e^-(llr + ln(P / (1 - P)))).
    const double llr = std::stod(Reference("tally", {a, b, "50", "110"})[5]), p = std::stod(c.prior);
    EXPECT_TRUE(Near(lines[2]["stats"]["tally"]["posteriorTarget"], 1 / (1 + std::exp(-(llr + std::log(p / (1 - p)))))));
  }
  // A percent as typed on the page, 12.5: the panel's 12.5 / 100.
  records.replace(records.find("\"10\""), 4, "\"12.5\"");
  ASSERT_TRUE(platform::WriteFileReplacing(file, records));
  testsupport::CliResult r = testsupport::RunCli(
      {"--stats", "--records", file, "--entry", "サンプル機A設定6", "--presets", SamplePresets()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // 12.5 / 100 is 0.125, which a double holds exactly, so no tolerance is needed.
  EXPECT_EQ(JsonLines(r.out)[0]["stats"]["prior"].get<double>(), 12.5 / 100);
}
#endif

TEST(RecordsCli, DamagedOrForeignFilesAreRefused) {
  testsupport::ScratchDir dir("records-cli");
  const std::string good = kRecords;
  // Changes the first place where the text occurs and leaves the good original alone. The text
  // must occur, or replace throws out_of_range.
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // says is a part of the expected message. Records are numbered from 1 there: the tally 01x0 is
  // in record 1, the numeric entry in record 2. The case with records as an object adds a closing
  // brace, so it stays valid JSON and is refused for its type, not its syntax.
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"cut short", good.substr(0, good.size() / 2), "not a JSON text"},
      {"not UTF-8", replaced("123番台", "\x83\x65"), "not a JSON text"},
      {"another program's JSON", "{\"format\": \"other\", \"version\": 1, \"records\": []}", "not a records file"},
      {"a JSON array", "[1, 2]", "not a records file"},
      {"a newer version", replaced("\"version\": 1", "\"version\": 3"), "version 3"},
      {"no version", replaced("\"version\": 1,", ""), "no format version"},
      {"records not a list", replaced("\"records\": [", "\"records\": {\"x\": [") + "}", "no list of records"},
      {"a bad tally", replaced("\"0110\"", "\"01x0\""), "record 1"},
      {"a prior of 100 %", replaced("\"records\": [", "\"priors\": {\"x\": \"100\"}, \"records\": ["), "a prior"},
      {"a prior of a number", replaced("\"records\": [", "\"priors\": {\"x\": 10}, \"records\": ["), "a prior"},
      {"priors of a list", replaced("\"records\": [", "\"priors\": [], \"records\": ["), "priors"},
      {"a bad id", replaced("\"a1\"", "\"A 1\""), "record 1"},
      {"an entry of a number", replaced("\"サンプル機A設定5\"", "5"), "record 2"},
      {"no file at all", "", "not a JSON text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = (dir.path() / "records.json").string();
    ASSERT_TRUE(platform::WriteFileReplacing(file, c.text));
    testsupport::CliResult r = testsupport::RunCli(
        {"--stats", "--records", file, "--entry", "サンプル機A設定6", "--presets", SamplePresets()});
    // Exit code 1, as for other files that cannot be used; 2 is for mistakes on the command line.
    EXPECT_EQ(r.exitCode, 1);
    // Nothing is printed even when the fault is in record 2, which is not of the entry asked for:
    // the whole file has to pass before the first line goes out.
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("reelbo-report: ", 0), 0u) << r.err;
  }
  // A missing file, and an entry without records in the file.
  testsupport::CliResult missing = testsupport::RunCli(
      {"--stats", "--records", (dir.path() / "none.json").string(), "--entry", "サンプル機A設定6", "--presets",
       SamplePresets()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
  const std::string file = (dir.path() / "records.json").string();
  // The loop left its last bad text under this name, so the good one is written back; the refusal
  // below is then about the entry.
  ASSERT_TRUE(platform::WriteFileReplacing(file, kRecords));
  testsupport::CliResult none = testsupport::RunCli(
      {"--stats", "--records", file, "--entry", "サンプル機A設定4", "--presets", SamplePresets()});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("no record of the entry"), std::string::npos) << none.err;
}

// The table of good and bad files every reader walks: a bad file is refused with its
// reason and nothing on standard output; a good one is taken (its records of the entry
// judged, or none there).
TEST(RecordsCli, TheTableOfGoodAndBadFiles) {
  const fs::path table = fs::path(testsupport::DataDir()) / "records";
  for (const char* kind : {"good", "bad"}) {
    // Maps a file name to the part of the message it must cause; it stays empty for the good
    // files.
    std::map<std::string, std::string> says;
    if (std::string(kind) == "bad") {
      std::string lines = testsupport::ReadTestData("records/bad/expected.txt");
      for (size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = lines.substr(at, end - at);
        if (line.empty() || line[0] == '#') continue;
        // Columns are parted by tabs: file name, message part, and possibly more that is not used.
        // Without a second tab the count passed to substr is huge, and it takes the rest of the
        // line.
        const size_t tab = line.find('\t'), second = line.find('\t', tab + 1);
        says[line.substr(0, tab)] = line.substr(tab + 1, second - tab - 1);
      }
    }
    for (const auto& e : fs::directory_iterator(table / kind)) {
      // The bad directory also holds expected.txt, which is not a case.
      if (e.path().extension() != ".json") continue;
      const std::string name = e.path().filename().string();
      SCOPED_TRACE(name);
      testsupport::CliResult r = testsupport::RunCli(
          {"--stats", "--records", e.path().string(), "--entry", "サンプル機A設定6", "--presets", SamplePresets()});
      if (std::string(kind) == "good") {
        // A good file may lack records of this entry. That message still shows it was read and
        // accepted, so either outcome passes.
        EXPECT_TRUE(r.exitCode == 0 || r.err.find("holds no record of the entry") != std::string::npos) << r.err;
        continue;
      }
      // Must come before says[name] below: for an unlisted file that would insert an empty string,
      // which is found in any message, and the check would pass without testing the reason.
      ASSERT_TRUE(says.count(name)) << "not in bad/expected.txt";
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_TRUE(r.out.empty());
      EXPECT_NE(r.err.find(says[name]), std::string::npos) << r.err;
    }
  }
}

TEST(RecordsCli, OptionsThatDoNotGoTogetherAreUsageErrors) {
  {
    // -o never replaces the records file it reads.
    testsupport::ScratchDir dir("records-cli");
    const std::string file = (dir.path() / "records.json").string();
    ASSERT_TRUE(platform::WriteFileReplacing(file, kRecords));
    // The output path has an extra "." in it, so comparing the two paths as plain text would not
    // find them equal.
    EXPECT_TRUE(testsupport::IsUsageError(
        testsupport::RunCli({"--stats", "--records", file, "--entry", "サンプル機A設定6", "--presets",
                             SamplePresets(), "-o", (dir.path() / "." / "records.json").string()}),
        "same file"));
    // The picture is an output as well, so --svg-oc is held to the same rule as -o.
    EXPECT_TRUE(testsupport::IsUsageError(
        testsupport::RunCli({"--stats", "--records", file, "--entry", "サンプル機A設定6", "--presets",
                             SamplePresets(), "--svg-oc", file}),
        "same file"));
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(file, bytes));
    // The refusals have to come before anything is written: the records file still has its bytes.
    EXPECT_EQ(bytes, kRecords);
  }
  // The options are judged on their own here. The test makes no f.json, and a usage error is
  // expected rather than a failure to read it. The last case names no entry in either of the two
  // ways.
  EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli({"--stats", "--entry", "x"}), "--entry"));
  EXPECT_TRUE(testsupport::IsUsageError(
      testsupport::RunCli({"--stats", "--records", "f.json", "--tally", "1/2", "--entry", "x"}), "--tally"));
  EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli({"--records", "f.json"}), "--records"));
  EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli({"--stats", "--records", "f.json"}), "preset entry"));
}

}  // namespace
