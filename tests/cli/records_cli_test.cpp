// reelbo-report --stats --records FILE [--entry TEXT]: the tallies of the page's play
// records, judged as --stats --tally judges a tally; damaged and foreign files refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "platform/file_io.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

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

std::string Stats(const std::string& tally) {
  testsupport::CliResult r = testsupport::RunCli(
      {"--stats", "--tally", tally, "bPreset=1", "szPreset=サンプル機A設定6", "--presets", SamplePresets()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
  return r.out;
}

TEST(RecordsCli, JudgesTheTallyOfEachRecordOfTheEntry) {
  testsupport::ScratchDir dir("records-cli");
  const std::string file = (dir.path() / "records.json").string();
  ASSERT_TRUE(platform::WriteFileReplacing(file, kRecords));
  const std::string expected =
      "{\"id\":\"a1\",\"created\":\"2026-12-20T10:00:00.000Z\",\"name\":\"123番台\",\"conflict\":true,\"stats\":" +
      Stats("2/4") + "}\n" +
      "{\"id\":\"c3\",\"created\":\"2026-12-20T12:00:00.000Z\",\"name\":\"a\\\"b\",\"conflict\":false,\"stats\":" +
      Stats("0/0") + "}\n";
  for (const std::vector<std::string>& entry :
       {std::vector<std::string>{"--entry", "サンプル機A設定6"}, {"bPreset=1", "szPreset=サンプル機A設定6"}}) {
    std::vector<std::string> args = {"--stats", "--records", file, "--presets", SamplePresets()};
    args.insert(args.end(), entry.begin(), entry.end());
    testsupport::CliResult r = testsupport::RunCli(args);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, expected);
  }
}

TEST(RecordsCli, DamagedOrForeignFilesAreRefused) {
  testsupport::ScratchDir dir("records-cli");
  const std::string good = kRecords;
  auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  } cases[] = {
      {"cut short", good.substr(0, good.size() / 2), "not a JSON text"},
      {"not UTF-8", replaced("123番台", "\x83\x65"), "not a JSON text"},
      {"another program's JSON", "{\"format\": \"other\", \"version\": 1, \"records\": []}", "not a records file"},
      {"a JSON array", "[1, 2]", "not a records file"},
      {"a newer version", replaced("\"version\": 1", "\"version\": 2"), "version 2"},
      {"no version", replaced("\"version\": 1,", ""), "no format version"},
      {"records not a list", replaced("\"records\": [", "\"records\": {\"x\": [") + "}", "no list of records"},
      {"a bad tally", replaced("\"0110\"", "\"01x0\""), "record 1"},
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
    EXPECT_EQ(r.exitCode, 1);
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
  ASSERT_TRUE(platform::WriteFileReplacing(file, kRecords));
  testsupport::CliResult none = testsupport::RunCli(
      {"--stats", "--records", file, "--entry", "サンプル機A設定4", "--presets", SamplePresets()});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_NE(none.err.find("no record of the entry"), std::string::npos) << none.err;
}

TEST(RecordsCli, OptionsThatDoNotGoTogetherAreUsageErrors) {
  {
    // -o never replaces the records file it reads.
    testsupport::ScratchDir dir("records-cli");
    const std::string file = (dir.path() / "records.json").string();
    ASSERT_TRUE(platform::WriteFileReplacing(file, kRecords));
    EXPECT_TRUE(testsupport::IsUsageError(
        testsupport::RunCli({"--stats", "--records", file, "--entry", "サンプル機A設定6", "--presets",
                             SamplePresets(), "-o", (dir.path() / "." / "records.json").string()}),
        "same file"));
    std::string bytes;
    ASSERT_TRUE(platform::ReadFileBytes(file, bytes));
    EXPECT_EQ(bytes, kRecords);
  }
  EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli({"--stats", "--entry", "x"}), "--entry"));
  EXPECT_TRUE(testsupport::IsUsageError(
      testsupport::RunCli({"--stats", "--records", "f.json", "--tally", "1/2", "--entry", "x"}), "--tally"));
  EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli({"--records", "f.json"}), "--records"));
  EXPECT_TRUE(testsupport::IsUsageError(testsupport::RunCli({"--stats", "--records", "f.json"}), "preset entry"));
}

}  // namespace
