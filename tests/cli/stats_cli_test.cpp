// reelbo-report --stats [--tally K/N]: one JSON object, read back with a real parser.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "platform/file_io.h"
#include "support/golden.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Drives the built report program as a child process and checks what its statistics mode prints,
// writes and refuses. A successful run's output goes from RunCli through ParseWithPython, which
// checks the object's shape and flattens it into a map of texts; Near or plain string equality
// then holds those texts against rows of a reference table, found by ReferenceRow or RowStarting.
// Where the exact wording matters, tests search the raw output instead. Refusals are told apart by
// exit code: 2 for a bad command line, 1 for a request that is well formed but cannot be carried
// out. The sample entries come from a preset.dat that must lie beside the executable.
fs::path SamplePresets() { return fs::path(REELBO_REPORT_EXE).parent_path() / "preset.dat"; }

// Parses the JSON text with Python's json module, checks the members, their order and
// their types, and flattens it to "path value" lines ("target.pass 0.56...").
// Returns false (with the parser's complaint in lines) when python3 refuses the text.
const char kCheck[] = R"PY(
import json, sys
def no_constant(c):
    raise ValueError("not JSON: " + c)  # NaN and Infinity, which Python would accept
d = json.load(open(sys.argv[1], encoding="utf-8"), parse_constant=no_constant)
num = (int, float)
shape = [("minTrials", int), ("hiPct", int), ("loPct", int), ("target", dict), ("compared", dict), ("sprt", dict),
         ("prior", float), ("sprtExact", dict), ("design", dict)]
if d.get("sprtExact", 0) is None:
    shape[7:8] = [("sprtExact", type(None)), ("sprtExactSkipped", str)]
if d.get("design", 0) is None:
    shape[-1] = ("design", type(None))
if "tally" in d:
    shape.append(("tally", dict))
assert [k for k, _ in shape] == list(d), list(d)
for k, t in shape:
    assert isinstance(d[k], t) and not isinstance(d[k], bool), k
sub = {"target": ["pass", "fail", "between"], "compared": ["pass", "fail", "between"],
       "sprt": ["hitStep", "missStep", "upper", "lower", "expectedTrialsTarget", "expectedTrialsCompared"],
       "design": ["trials", "cut", "errorTarget", "errorCompared"],
       "tally": ["hits", "trials", "llr", "verdict", "posteriorTarget", "bayesVerdict", "fixedRule"]}
ending = ["pass", "fail", "undecided", "expectedTrials"]
if d["sprtExact"] is not None:
    assert list(d["sprtExact"]) == ["maxTrials", "target", "compared"], list(d["sprtExact"])
    assert isinstance(d["sprtExact"]["maxTrials"], int)
    for side in ("target", "compared"):
        assert list(d["sprtExact"][side]) == ending
        d["exact" + side.capitalize()] = d["sprtExact"][side]
    d["exact"] = {"maxTrials": d["sprtExact"]["maxTrials"]}
    del d["sprtExact"]
for k, names in sub.items():
    if not isinstance(d.get(k), dict):
        continue
    assert list(d[k]) == names, (k, list(d[k]))
    for n in names:
        v = d[k][n]
        if n in ("verdict", "bayesVerdict"):
            assert v in ("pass", "fail", "continue"), v
        elif n == "fixedRule":
            assert v in ("pass", "fail", "between", "tooFew"), v
        elif n in ("hits", "trials", "cut"):
            assert isinstance(v, int), n
        else:
            assert isinstance(v, num) and not isinstance(v, bool), n
for k, v in d.items():
    if isinstance(v, str):
        print(k, v.replace(" ", "_"))
    elif isinstance(v, dict):
        for n, w in v.items():
            print(k + "." + n, repr(w))
    else:
        print(k, repr(v))
)PY";

// Hands the text to a separate interpreter through files in a scratch directory, so the program's
// JSON is judged by an independent parser. members is added to, not cleared, so callers pass a
// fresh map; complaint is set only when false is returned.
bool ParseWithPython(const std::string& json, std::map<std::string, std::string>& members, std::string& complaint) {
  const testsupport::ScratchDir scratch("reelbo-cli-json");
  const std::string dir = scratch.path().string();
  const std::string jsonPath = dir + "/out.json", scriptPath = dir + "/check.py", resultPath = dir + "/result.txt";
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
  // file. A named stream still open at the system call could leave Python reading a truncated
  // file.
  std::ofstream(jsonPath, std::ios::binary) << json;
  std::ofstream(scriptPath, std::ios::binary) << kCheck;
  // Standard error is redirected after standard output, so both land in the result file. A failed
  // assertion's traceback is thus kept and can be handed back as the complaint.
  const std::string command = "python3 " + scriptPath + " " + jsonPath + " >" + resultPath + " 2>&1";
  const int status = std::system(command.c_str());
  std::string result;
  // Read before the status is looked at, because both outcomes need it: on failure it holds the
  // traceback, on success the flattened members.
  platform::ReadFileBytes(resultPath, result);
  if (status != 0) {
    complaint = result;
    return false;
  }
  // Splitting on white space works because the script prints a key and a value per line and turns
  // spaces in top-level strings into underscores. Strings inside nested objects are printed with
  // repr, so a verdict arrives with its quotes, as 'pass', and a null arrives as None.
  std::istringstream lines(result);
  for (std::string key, value; lines >> key >> value;) members[key] = value;
  return true;
}

// Runs an empty program and looks at the exit status, so a missing interpreter makes the tests
// that need the parser skip instead of fail.
bool HavePython() { return std::system("python3 -c 0 >/dev/null 2>&1") == 0; }

// The reference row of the given kind for the rates a and b, as their texts stand in
// the data file.
std::vector<std::string> ReferenceRow(const std::string& kind, const std::string& a, const std::string& b,
                                      const std::string& hits = "") {
  // Columns 0 to 2 are the kind and the two rates, compared as text, so a caller must spell a rate
  // digit for digit as the table does. Column 3 is compared only when hits is given, which picks
  // one tally among several for the same rates. The first match wins.
  for (const auto& row : testsupport::ReadTableRows("stats/role_stats_cases.txt")) {
    if (row[0] == kind && row[1] == a && row[2] == b && (hits.empty() || row[3] == hits)) return row;
  }
  // This failure does not stop the test, and the empty row returned would be indexed out of range.
  // Callers therefore assert the row's size before they read its columns.
  ADD_FAILURE() << "no " << kind << " row for " << a << " " << b;
  return {};
}

::testing::AssertionResult Near(const std::map<std::string, std::string>& m, const std::string& key,
                                const std::string& expected) {
  // Looked up with find so that an absent member is reported as missing; strtod on an empty text
  // would give 0 and hide the difference.
  auto it = m.find(key);
  if (it == m.end()) return ::testing::AssertionFailure() << key << " missing";
  const double got = std::strtod(it->second.c_str(), nullptr), want = std::strtod(expected.c_str(), nullptr);
  // The tolerance is relative: for an expected 0.5 the value may be off by 5e-10. An expected 0
  // must be met exactly, and a NaN on either side fails, since the comparison is then false.
  if (std::fabs(got - want) <= 1e-9 * std::fabs(want)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << key << ": got " << it->second << ", expected " << expected;
}

TEST(StatsCli, PrintsTheFiguresOfTheChosenEntryAsJson) {
  if (!HavePython()) GTEST_SKIP() << "python3 is needed to parse the JSON";
  // サンプル機A: ベル 1/4.0 and 1/3.2, リプレイ 1/7.3 and 1/6.9, for every setting.
  const std::string a = "0.386986301369863", b = "0.45742753623188404";
  // The empty text stands for a run without --tally, which must leave the tally member out of the
  // object.
  for (const char* tally : {"", "12/30", "50/110"}) {
    SCOPED_TRACE(tally);
    std::vector<std::string> args = {"--stats", "bPreset=1", "szPreset=サンプル機A設定6", "--presets",
                                     SamplePresets().string()};
    if (*tally != '\0') args.insert(args.begin() + 1, {"--tally", tally});
    testsupport::CliResult r = testsupport::RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Needed before the newline check: for an empty string size() - 1 wraps round to npos, which
    // find also returns, so no output at all would pass as one line.
    ASSERT_FALSE(r.out.empty());
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1);  // one object on one line
    std::map<std::string, std::string> m;
    std::string complaint;
    ASSERT_TRUE(ParseWithPython(r.out, m, complaint)) << complaint << "\n" << r.out;

    const auto criterion = ReferenceRow("criterion", a, b);
    const auto chances = ReferenceRow("chances", a, b);
    const auto sprt = ReferenceRow("sprt", a, b);
    ASSERT_EQ(criterion.size(), 8u);
    ASSERT_EQ(chances.size(), 9u);
    ASSERT_EQ(sprt.size(), 9u);
    // Whole numbers are compared as text, since Python prints an integer in plain decimal as the
    // table has it. An absent key yields an empty string here and so fails the comparison.
    EXPECT_EQ(m["minTrials"], criterion[3]);
    EXPECT_EQ(m["hiPct"], criterion[4]);
    EXPECT_EQ(m["loPct"], criterion[5]);
    const char* chanceKeys[] = {"target.pass", "target.fail", "target.between",
                                "compared.pass", "compared.fail", "compared.between"};
    // The key array follows the column order of the row from column 3 on, so the order of the
    // names is part of the check; the sprt keys below work the same way.
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near(m, chanceKeys[i], chances[3 + i]));
    const char* sprtKeys[] = {"sprt.hitStep", "sprt.missStep", "sprt.upper", "sprt.lower",
                              "sprt.expectedTrialsTarget", "sprt.expectedTrialsCompared"};
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near(m, sprtKeys[i], sprt[3 + i]));

    if (*tally == '\0') {
      EXPECT_EQ(m.count("tally.llr"), 0u);
      continue;
    }
    // This constructor takes the first n characters, so "12/30" with the slash at index 2 gives
    // "12", the hits that select the tally row.
    std::string hits(tally, std::string(tally).find('/'));
    const auto t = ReferenceRow("tally", a, b, hits);
    ASSERT_EQ(t.size(), 11u);
    EXPECT_EQ(m["tally.hits"], t[3]);
    EXPECT_EQ(m["tally.trials"], t[4]);
    EXPECT_TRUE(Near(m, "tally.llr", t[5]));
    // The quotes come from repr in the Python script, not from the program's output.
    EXPECT_EQ(m["tally.verdict"], "'" + t[6] + "'");
    EXPECT_TRUE(Near(m, "tally.posteriorTarget", t[7]));
    EXPECT_EQ(m["tally.fixedRule"], "'" + t[8] + "'");
  }
}

// The first reference row of the kind whose fields from 1 on begin with fields.
std::vector<std::string> RowStarting(const std::string& kind, const std::vector<std::string>& fields) {
  for (const auto& row : testsupport::ReadTableRows("stats/role_stats_cases.txt")) {
    // std::equal reads fields.size() elements starting at column 1, so the row needs at least one
    // column more than fields has. Shorter rows are passed over before that read.
    if (row[0] != kind || row.size() <= fields.size()) continue;
    if (std::equal(fields.begin(), fields.end(), row.begin() + 1)) return row;
  }
  // The message reads the first two fields, so callers must pass at least two.
  ADD_FAILURE() << "no " << kind << " row for " << fields[0] << " " << fields[1];
  return {};
}

// The prior, the error levels and the limit reach the figures; with the defaults the
// exact endings and the designed rule are the reference's.
TEST(StatsCli, TheOptionsReachTheFigures) {
  if (!HavePython()) GTEST_SKIP() << "python3 is needed to parse the JSON";
  const std::string a = "0.386986301369863", b = "0.45742753623188404";
  // The first case gives no options and so pins the defaults. The second moves every level, the
  // limit and the prior away from them, and uses both spellings, "--alpha 0.01" and "--beta=0.1".
  const struct {
    std::vector<std::string> options;
    std::string alpha, beta, prior;
  } cases[] = {
      {{}, "0.05", "0.05", "0.5"},
      {{"--alpha", "0.01", "--beta=0.1", "--max-trials", "200", "--prior", "0.1", "--tally", "50/110"}, "0.01", "0.1",
       "0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    std::vector<std::string> args = {"--stats", "bPreset=1", "szPreset=サンプル機A設定6", "--presets",
                                     SamplePresets().string()};
    args.insert(args.end(), c.options.begin(), c.options.end());
    testsupport::CliResult r = testsupport::RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::map<std::string, std::string> m;
    std::string complaint;
    ASSERT_TRUE(ParseWithPython(r.out, m, complaint)) << complaint << "\n" << r.out;
    EXPECT_TRUE(Near(m, "prior", c.prior));
    const auto exact = RowStarting("exact", {a, b, c.alpha, c.beta});
    ASSERT_EQ(exact.size(), 14u);
    // The limit is not part of the lookup key, so this also confirms that the row found was
    // computed for the limit the program used, 200 in the second case.
    EXPECT_EQ(m["exact.maxTrials"], exact[5]);
    const char* keys[] = {"pass", "fail", "undecided", "expectedTrials"};
    for (int i = 0; i < 4; ++i) {
      // Columns 6 to 9 hold the endings under the target rate and 10 to 13 those under the
      // compared rate, in the order of keys, which accounts for the 14 columns asserted above.
      EXPECT_TRUE(Near(m, std::string("exactTarget.") + keys[i], exact[6 + i]));
      EXPECT_TRUE(Near(m, std::string("exactCompared.") + keys[i], exact[10 + i]));
    }
    const auto design = RowStarting("design", {a, b, c.alpha, c.beta});
    ASSERT_EQ(design.size(), 9u);
    EXPECT_EQ(m["design.trials"], design[5]);
    EXPECT_EQ(m["design.cut"], design[6]);
    EXPECT_TRUE(Near(m, "design.errorTarget", design[7]));
    EXPECT_TRUE(Near(m, "design.errorCompared", design[8]));
    // The bounds from the levels: ln((1 - beta) / alpha) and ln(beta / (1 - alpha)).
    const double alpha = std::stod(c.alpha), beta = std::stod(c.beta);
    // Near takes its expected value as text. Seventeen significant digits carry a double through
    // text and back unchanged, so the conversion adds no error of its own.
    auto text = [](double v) {
      char t[32];
      std::snprintf(t, sizeof t, "%.17g", v);
      return std::string(t);
    };
    // With both levels at 0.05 the bounds are ln 19 = 2.944 and -2.944. With 0.01 and 0.1 they are
    // ln 90 = 4.500 and ln(0.1 / 0.99) = -2.293, so swapping alpha and beta would show in the
    // second case.
    EXPECT_TRUE(Near(m, "sprt.upper", text(std::log((1 - beta) / alpha))));
    EXPECT_TRUE(Near(m, "sprt.lower", text(std::log(beta / (1 - alpha)))));
    // The case with the changed prior is also the one that passes a tally, 50/110; without a tally
    // there is no posterior to compare.
    if (c.prior != "0.5") {
      const auto prior = RowStarting("prior", {a, b, c.prior, "50", "110"});
      ASSERT_EQ(prior.size(), 8u);
      EXPECT_TRUE(Near(m, "tally.posteriorTarget", prior[6]));
      EXPECT_EQ(m["tally.bayesVerdict"], "'" + prior[7] + "'");
    }
  }
}

TEST(StatsCli, BadValuesOfTheNewOptionsAreUsageErrors) {
  // Some values are refused for their spelling rather than their size: 0x0.8p0 and " 0.5" both
  // amount to 0.5, a valid prior. 1e-400 is positive as written but too small for a double. The
  // last two entries give an option with no value at all.
  const std::vector<std::vector<std::string>> bad = {
      {"--prior", "0"},       {"--prior", "1"},        {"--prior", "1.5"},     {"--prior", "-0.2"},
      {"--prior", "nan"},     {"--prior", "0x0.8p0"},  {"--prior", " 0.5"},    {"--prior", "50%"},
      {"--alpha", "0.5"},     {"--alpha", "0"},        {"--alpha", "1e-400"},  {"--beta", "0.7"},
      {"--beta", "inf"},      {"--beta", ""},          {"--max-trials", "0"},  {"--max-trials", "-5"},
      {"--max-trials", "1.5"}, {"--max-trials", "9007199254740993"}, {"--max-trials", "99999999999999999999"},
      {"--prior"},            {"--svg-oc"},
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.front() + " " + (args.size() > 1 ? args[1] : ""));
    std::vector<std::string> full = {"--stats", "bPreset=1", "szPreset=サンプル機A設定6", "--presets",
                                     SamplePresets().string()};
    // Appended at the end so that an option listed without a value really is the last argument;
    // placed earlier, it would have the next argument behind it.
    full.insert(full.end(), args.begin(), args.end());
    testsupport::CliResult r = testsupport::RunCli(full);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "");
    // rfind with position 0 can match only at the start, so this asks whether the message begins
    // with the program's name.
    EXPECT_EQ(r.err.rfind("reelbo-report: ", 0), 0u) << r.err;
  }
  // Only with --stats.
  for (const char* option : {"--prior", "--alpha", "--beta", "--max-trials", "--svg-oc"}) {
    testsupport::CliResult r = testsupport::RunCli({option, "0.1"});
    EXPECT_EQ(r.exitCode, 2) << option;
  }
}

// Levels below the least the figures hold are usage errors naming the bound; the least
// is taken.
TEST(StatsCli, LevelsBelowTheLeastAreUsageErrors) {
  const std::vector<std::string> entry = {"--stats", "bPreset=1", "szPreset=サンプル機A設定6", "--presets",
                                          SamplePresets().string()};
  // The values run from just under the bound, 9.99e-301, down to 4.9e-324, the smallest positive
  // double. They are still above zero, so the message must name the least level, and it must
  // repeat the value as it was typed.
  for (const auto& [option, value] : {std::pair{"--alpha", "9.99e-301"}, std::pair{"--beta", "1e-320"},
                                      std::pair{"--alpha", "4.9e-324"}}) {
    SCOPED_TRACE(std::string(option) + " " + value);
    std::vector<std::string> args = entry;
    args.insert(args.end(), {option, value});
    EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli(args),
                                          std::string(option) + " is below 1e-300, the least level the figures "
                                                                "can be computed for: " + value));
  }
  std::vector<std::string> args = entry;
  args.insert(args.end(), {"--alpha", "1e-300", "--beta", "1e-300"});
  testsupport::CliResult r = testsupport::RunCli(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // At this level 1 - beta rounds to 1, so the upper bound is -ln(1e-300) = 300 ln 10 =
  // 690.7755..., still finite.
  EXPECT_NE(r.out.find("\"upper\":690.7755278982137"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"design\":{\"trials\":269185,\"cut\":113581,"), std::string::npos) << r.out;
}

// The exact figures of the sequential test are left out past their work bound, and the
// object says why: 209260 trials times a band 4776.6 wide at levels of 1e-300.
TEST(StatsCli, TheExactFiguresPastTheirBoundAreLeftOutWithTheReason) {
  testsupport::CliResult r = testsupport::RunCli({"--stats", "bPreset=1", "szPreset=サンプル機A設定6", "--presets",
                                                  SamplePresets().string(), "--alpha", "1e-300", "--beta", "1e-300",
                                                  "--max-trials", "209260"});
  // Leaving the figures out is not an error. The product is about 1.0e9 steps against a limit of
  // 5e7, and the run still succeeds, with null and a reason in the object.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("\"sprtExact\":null,\"sprtExactSkipped\":\"the exact figures would take 1e+09 steps (209260 "
                       "trials times the band's width), more than 5e+07\""),
            std::string::npos)
      << r.out;
}

// --svg-oc writes the picture beside the object; a picture that cannot be written leaves
// nothing behind.
TEST(StatsCli, WritesThePictureOfTheRules) {
  const testsupport::ScratchDir scratch("reelbo-cli-oc");
  const std::string svgPath = (scratch.path() / "oc.svg").string(), jsonPath = (scratch.path() / "s.json").string();
  const std::vector<std::string> entry = {"bPreset=1", "szPreset=サンプル機A設定6", "--presets", SamplePresets().string()};
  std::vector<std::string> args = {"--stats", "--svg-oc", svgPath, "-o", jsonPath};
  args.insert(args.end(), entry.begin(), entry.end());
  testsupport::CliResult r = testsupport::RunCli(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string svg, json;
  ASSERT_TRUE(platform::ReadFileBytes(svgPath, svg));
  ASSERT_TRUE(platform::ReadFileBytes(jsonPath, json));
  // The prefix stops after the width, 360, so the picture's height is left open.
  EXPECT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 360 ", 0), 0u) << svg.substr(0, 80);
  EXPECT_NE(svg.find("サンプル機A設定6"), std::string::npos);
  EXPECT_EQ(json.rfind("{\"minTrials\":110,", 0), 0u);

  // Both files are removed so that the later existence checks speak about the runs that follow,
  // not about this successful one.
  fs::remove(svgPath);
  fs::remove(jsonPath);
  // The directory "none" does not exist, so the picture cannot be written. The object's own path
  // is fine, yet no JSON file may remain after the failure.
  args = {"--stats", "--svg-oc", (scratch.path() / "none" / "oc.svg").string(), "-o", jsonPath};
  args.insert(args.end(), entry.begin(), entry.end());
  r = testsupport::RunCli(args);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(fs::exists(jsonPath));

  // One file for both is refused before anything is written.
  args = {"--stats", "--svg-oc", jsonPath, "-o", (scratch.path() / "." / "s.json").string()};
  args.insert(args.end(), entry.begin(), entry.end());
  r = testsupport::RunCli(args);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_FALSE(fs::exists(jsonPath));
}

TEST(StatsCli, WritesTheObjectToAFileWithDashO) {
  const testsupport::ScratchDir scratch("reelbo-cli-stats");
  const std::string path = (scratch.path() / "stats.json").string();
  testsupport::CliResult r = testsupport::RunCli(
      {"--stats", "bPreset=1", "szPreset=サンプル機B設定5", "--presets", SamplePresets().string(), "-o", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // With -o the object goes to the file alone; standard output stays empty.
  EXPECT_EQ(r.out, "");
  std::string written;
  ASSERT_TRUE(platform::ReadFileBytes(path, written));
  EXPECT_EQ(written.rfind("{\"minTrials\":", 0), 0u) << written;
  EXPECT_EQ(written.back(), '\n');
}

// Entries whose rates give nothing to compute: a clear message on stderr, nothing on
// stdout, exit 1 (the report itself is still made for them as before).
TEST(StatsCli, EntriesWithoutDecidableRatesExitOne) {
  const testsupport::ScratchDir scratch("reelbo-cli-stats");
  const std::string dir = scratch.path().string();
  const std::string presets = dir + "/preset.dat";
  // The rates follow from the role lines, a sign and then the two denominators. Z0 gives 1/4 - 1/4
  // = 0; EQ gives 1/4 on both sides, so nothing tells them apart; INF divides by 0; BIG gives
  // 1/0.5 = 2 and 1/0.4 = 2.5, which are no probabilities. NONE has no role lines and gets a
  // message of its own.
  ASSERT_TRUE(platform::WriteFileReplacing(presets,
                                           "Z0,256,97,98,99,100,101,102\n"  // rate a 0.25 - 0.25 = 0
                                           "P,1,4,2\nQ,-1,4,4\n"
                                           "EQ,256,97,98,99,100,101,102\nP,1,4,4\n"
                                           "INF,256,97,98,99,100,101,102\nP,1,0,2\n"
                                           "BIG,256,97,98,99,100,101,102\nP,1,0.5,0.4\n"
                                           "NONE,256,97,98,99,100,101,102\n"));
  const struct {
    const char* entry;
    const char* message;
  } cases[] = {
      {"Z0", "decide nothing"},   {"EQ", "decide nothing"}, {"INF", "decide nothing"},
      {"BIG", "decide nothing"},  {"NONE", "no judge sub-roles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // The tally 1/2 is valid, so the refusal must come from the entry's rates and not from the
    // command line.
    testsupport::CliResult r = testsupport::RunCli(
        {"--stats", "--tally", "1/2", "bPreset=1", std::string("szPreset=") + c.entry + "設定6", "--presets", presets});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // Manual input has no sub-roles at all: the command line asks for what is not there.
  EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli({"--stats"}), "preset entry"));
  // An entry name alone is not enough: with bPreset=0 the input still counts as manual, and the
  // answer is the same usage error.
  EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli({"--stats", "bPreset=0", "szPreset=EQ設定6"}),
                                        "preset entry"));
}

TEST(StatsCli, BadTalliesAreUsageErrors) {
  // Beside malformed texts the list has well-formed ones that are out of range: 5/3 has more hits
  // than trials, and 2147483648 is one more than a signed 32-bit integer holds.
  const std::vector<std::vector<std::string>> bad = {
      {"--stats", "--tally", "abc"},    {"--stats", "--tally", "5/3"},  {"--stats", "--tally", "-1/3"},
      {"--stats", "--tally", "3"},      {"--stats", "--tally", "1/"},   {"--stats", "--tally", "/4"},
      {"--stats", "--tally", "1/2/3"},  {"--stats", "--tally", "1.5/3"}, {"--stats", "--tally", "1/2147483648"},
      {"--stats", "--tally"},           {"--tally", "1/2"},  // without --stats
  };
  for (const auto& args : bad) {
    SCOPED_TRACE(args.back());
    std::vector<std::string> full = args;
    // The entry follows the bad arguments, so after the bare --tally the next argument is
    // bPreset=1, which is no K/N either. Whichever way a case fails, the message must name
    // --tally, including when --stats is absent.
    full.insert(full.end(), {"bPreset=1", "szPreset=サンプル機A設定6", "--presets", SamplePresets().string()});
    EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli(full), "--tally"));
  }
}

}  // namespace
