// The records file: the table of good and bad files, the values read, the canonical bytes
// written, the merge of two devices' files and the prior's percent.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "records/json.h"
#include "records/records.h"
#include "support/golden.h"

namespace {

namespace fs = std::filesystem;
using records::Problem;
using records::Record;
using records::RecordsFile;

// Checks the records library against a directory of good and bad files and against cases written
// out here. File bytes go through ReadFile into a RecordsFile and back out through WriteFile,
// whose text must be stable under another round. The JSON checks and the count reader are also
// tried directly. Merge and Import get records built by Make, and Summary turns the result into
// short strings, so that order, survivors and conflict marks are compared in one step.
fs::path TableDir() { return fs::path(testsupport::DataDir()) / "records"; }

// A failed read is recorded with its path and the test goes on; a fatal ASSERT cannot be used in a
// function that returns a value.
std::string Bytes(const fs::path& path) {
  std::string bytes;
  EXPECT_TRUE(platform::ReadFileBytes(path, bytes)) << path;
  return bytes;
}

// Sorted because a directory is listed in no fixed order, and the test of the bad files compares
// this list with a sorted one. The extension check leaves expected.txt out.
std::vector<fs::path> JsonFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    if (e.path().extension() == ".json") files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

TEST(RecordsTable, GoodFilesAreReadAndWrittenCanonically) {
  const std::vector<fs::path> files = JsonFiles(TableDir() / "good");
  // Without this, a directory with no files would pass with nothing checked.
  ASSERT_FALSE(files.empty());
  for (const fs::path& path : files) {
    SCOPED_TRACE(path.filename().string());
    const std::string bytes = Bytes(path);
    RecordsFile file;
    const records::ReadError error = records::ReadFile(bytes, file);
    ASSERT_EQ(error.problem, Problem::kNone) << records::ProblemText(error);
    // What is written reads back as the same file.
    const std::string written = records::WriteFile(file);
    RecordsFile again;
    ASSERT_EQ(records::ReadFile(written, again).problem, Problem::kNone);
    EXPECT_EQ(records::WriteFile(again), written);
    // Only files with this prefix are already in the writer's own form. The others may be laid out
    // differently and need only become stable after the first writing.
    if (path.filename().string().starts_with("canonical-")) {
      EXPECT_EQ(written, bytes);
    }
  }
}

TEST(RecordsTable, BadFilesAreRefusedWithTheirReason) {
  std::ifstream table(TableDir() / "bad" / "expected.txt");
  std::vector<std::string> listed;
  // Each line holds three fields split by tabs: the file name, a part of the English reason and a
  // part of the Japanese one. Empty lines and those starting with '#' are skipped.
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, says, saysJa;
    std::getline(fields, name, '\t');
    std::getline(fields, says, '\t');
    std::getline(fields, saysJa, '\t');
    SCOPED_TRACE(name);
    listed.push_back(name);
    RecordsFile file;
    // One record is put in beforehand, so the size check at the end of the loop shows that a
    // refused read leaves the caller's records in place.
    file.records.resize(1);  // stays as it is
    const records::ReadError error = records::ReadFile(Bytes(TableDir() / "bad" / name), file);
    ASSERT_NE(error.problem, Problem::kNone);
    EXPECT_NE(records::ProblemText(error).find(says), std::string::npos) << records::ProblemText(error);
    EXPECT_NE(records::ProblemTextJa(error).find(saysJa), std::string::npos) << records::ProblemTextJa(error);
    EXPECT_EQ(records::ProblemText(error).find('\n'), std::string::npos);
    EXPECT_EQ(file.records.size(), 1u);
  }
  // Every bad file has its line.
  std::vector<std::string> present;
  for (const fs::path& path : JsonFiles(TableDir() / "bad")) present.push_back(path.filename().string());
  std::sort(listed.begin(), listed.end());
  // Fails for a bad file with no line, a line with no file, and a file listed twice.
  EXPECT_EQ(listed, present);
}

TEST(RecordsRead, EscapesAndNumbersReadAsTheirValues) {
  RecordsFile file;
  ASSERT_EQ(records::ReadFile(Bytes(TableDir() / "good" / "escapes-and-numbers.json"), file).problem, Problem::kNone);
  ASSERT_EQ(file.records.size(), 1u);
  const Record& r = file.records[0];
  // Names are held as UTF-8: the last four bytes before the slash are the single character
  // U+1F3B0.
  EXPECT_EQ(r.name, "a\"b\\c\n\x01\xF0\x9F\x8E\xB0/");
  EXPECT_FALSE(r.entry.has_value());
  ASSERT_TRUE(r.manual.has_value());
  EXPECT_EQ(*r.manual, (records::Manual{256, 100, 0}));
  EXPECT_EQ(r.method, records::Method::kSlogai);
  EXPECT_EQ(r.variant, records::Variant::kNone);
  ASSERT_EQ(r.readings.size(), 1u);
  EXPECT_EQ(r.readings[0], (records::Reading{24, 0, records::Verdict::kNotYet}));
  ASSERT_EQ(file.priors.size(), 1u);
  EXPECT_EQ(file.priors[0].first, "\xE3\x82\xB5\xF0\x9F\x8E\xB0");
  // A prior's percent is kept as text, not turned into a number.
  EXPECT_EQ(file.priors[0].second, ".5");
  // Control characters go out escaped as JSON.stringify escapes them.
  const std::string written = records::WriteFile(file);
  // The literal is in three parts because a raw string would take \xF0 as four plain characters.
  // The control character goes out as an escape, while the four-byte character and the slash go
  // out as they are.
  EXPECT_NE(written.find(R"("name": "a\"b\\c\n\u0001)" "\xF0\x9F\x8E\xB0" R"(/")"), std::string::npos) << written;
}

TEST(RecordsRead, AFileBeyondTheBoundIsRefused) {
  std::string bytes = Bytes(TableDir() / "good" / "canonical-example.json");
  // 64 << 20 is 67,108,864 bytes. A file of exactly that size is read, and the one space added
  // below makes it too large.
  bytes.resize(size_t{64} << 20, ' ');  // white space after the value: still a good file
  RecordsFile file;
  EXPECT_EQ(records::ReadFile(bytes, file).problem, Problem::kNone);
  bytes += ' ';
  const records::ReadError error = records::ReadFile(bytes, file);
  EXPECT_EQ(error.problem, Problem::kTooLarge);
  EXPECT_EQ(records::ProblemTextJa(error), "記録ファイルが大きすぎます（64MiBまで）。");
}

// The JSON syntax as RFC 8259 has it, at the edges a reader gets wrong.
TEST(RecordsJson, TheSyntaxOfJsonAndOfUtf8) {
  // The refused byte strings at the end are, in order, an overlong zero, an overlong slash, the
  // surrogate U+D800, a value above U+10FFFF, a character cut short and a lone continuation byte.
  // Escaped surrogates are refused too unless a high one is followed by a low one.
  const struct {
    // A view with a length, not a plain pointer, because the last case has a zero byte inside it.
    std::string_view text;
    bool valid;
  } cases[] = {
      {"{}", true}, {" [ ] ", true}, {"0", true}, {"-0.5e+10", true}, {"1E3", true}, {"\"\\u00e9\"", true},
      {"\"\\ud83c\\udfb0\"", true}, {"\"\x7f\"", true}, {"\"\xE3\x81\x82\"", true},
      {"{\"a\":[1,{\"b\":null}],\"c\":true}", true}, {"[[[[[]]]]]", true},
      {"", false}, {" ", false}, {"01", false}, {"-", false}, {"1.", false}, {".5", false}, {"1e", false},
      {"+1", false}, {"tru", false}, {"nul", false}, {"[1,]", false}, {"{\"a\":1,}", false}, {"{\"a\"}", false},
      {"{1:2}", false}, {"[1 2]", false}, {"[", false}, {"]", false}, {"[]]", false}, {"{}{}", false},
      {"\"a", false}, {"\"\\x\"", false}, {"\"\\u12\"", false}, {"\"\\udfb0\"", false},
      {"\"\\ud83c\"", false}, {"\"\\ud83c\\u0041\"", false}, {"\"a\nb\"", false}, {"'a'", false},
      {"\"\xC0\x80\"", false}, {"\"\xE0\x80\xAF\"", false}, {"\"\xED\xA0\x80\"", false},
      {"\"\xF4\x90\x80\x80\"", false}, {"\"\xE3\x81\"", false}, {"\"\x81\"", false},
      {std::string_view("[0,\0]", 5), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    size_t at = 0;
    bool badUtf8 = false;
    EXPECT_EQ(records::json::IsValid(c.text, &at, &badUtf8), c.valid);
  }
}

// The largest whole numbers the page's JavaScript holds exactly are counts; nothing else.
TEST(RecordsRead, CountsAreWholeNumbersUpTo2To53) {
  // The largest count is 2^53 - 1; 2^53 itself is refused. What matters is the value, not the
  // spelling: 100e-2 is 1, and 90071992547409910e-1 is the largest count although its digits alone
  // exceed it. Huge exponents must not overflow: zero stays zero and 1e999999999999 is refused.
  const struct {
    const char* text;
    bool count;
    int64_t value;
  } cases[] = {
      {"0", true, 0},         {"-0", true, 0},          {"9007199254740991", true, 9007199254740991},
      {"9007199254740992", false, 0}, {"1e2", true, 100}, {"100e-2", true, 1},
      {"1.5", false, 0},      {"-1", false, 0},         {"0.1e1", true, 1},
      {"1e-1", false, 0},     {"1e999999999999", false, 0}, {"0e999999999999", true, 0},
      {"90071992547409910e-1", true, 9007199254740991},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // No case expects -1, so accepting a text without storing its value would show.
    int64_t n = -1;
    EXPECT_EQ(records::json::ReadCount(c.text, n), c.count);
    if (c.count) {
      EXPECT_EQ(n, c.value);
    }
  }
}

// Records made here share their creation time and entry, so two with the same id differ only in
// tally, readings and what follows from the readings.
Record Make(const char* id, const char* tally, std::vector<records::Reading> readings = {}) {
  Record r;
  r.id = id;
  r.created = "2026-12-20T10:00:00.000Z";
  r.entry = "サンプル機A設定6";
  r.tally = tally;
  r.readings = std::move(readings);
  // Only a record with readings gets a variant. In the case "a first reading" below, the two
  // copies therefore differ in variant as well and must still merge into one.
  if (!r.readings.empty()) r.variant = records::Variant::kDrop;
  return r;
}

// An empty tally leaves two spaces in a row, as in "b2  0".
std::vector<std::string> Summary(const std::vector<Record>& merged) {
  std::vector<std::string> out;
  for (const Record& r : merged) {
    out.push_back(r.id + " " + r.tally + " " + std::to_string(r.readings.size()) + (r.conflict ? " conflict" : ""));
  }
  return out;
}

TEST(RecordsMerge, TwoDevicesMergeAlikeInEitherOrder) {
  const records::Reading judge{24, 30, records::Verdict::kJudge}, later{30, 28, records::Verdict::kJudge};
  const std::vector<Record> deviceA = {Make("m9", "1"), Make("s0", "01"), Make("c5", "010"), Make("r1", "", {judge})};
  const std::vector<Record> deviceB = {Make("s0", "01"), Make("c5", "011"), Make("b2", ""), Make("r1", "", {later})};
  std::vector<Record> all = deviceA;
  all.insert(all.end(), deviceB.begin(), deviceB.end());
  // Eight records become seven, ordered by id: the two equal s0 copies collapse into one. The c5
  // tallies part at their third mark and the r1 readings differ, so both copies of each stay and
  // are marked.
  const std::vector<std::string> expected = {"b2  0", "c5 010 0 conflict", "c5 011 0 conflict", "m9 1 0",
                                             "r1  1 conflict", "r1  1 conflict", "s0 01 0"};
  std::vector<size_t> order(all.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  int permutations = 0;
  do {
    std::vector<Record> shuffled;
    for (size_t i : order) shuffled.push_back(all[i]);
    ASSERT_EQ(Summary(records::Merge(shuffled)), expected);
  } while (std::next_permutation(order.begin(), order.end()) && ++permutations < 2000);
  // Once merged, merging again changes nothing, nor do the conflict marks.
  const std::vector<Record> merged = records::Merge(all);
  EXPECT_EQ(Summary(records::Merge(merged)), expected);
  // Deleting one of two conflicting copies ends the conflict.
  std::vector<Record> kept = merged;
  // Removes "c5 010". The copy left at index 1 still carries its mark from the first merge, so
  // Merge has to work the marks out again rather than keep them.
  kept.erase(kept.begin() + 1);
  EXPECT_FALSE(records::Merge(kept)[1].conflict);
}

// An older backup of a record marked again since is an earlier state of it, not a
// conflict: the longer copy stays alone. A copy that went another way is a conflict.
TEST(RecordsMerge, AnOlderStateGivesWayToTheLongerCopy) {
  const records::Reading r24{24, 30, records::Verdict::kJudge}, r30{30, 28, records::Verdict::kNotYet};
  const Record backup = Make("k3", "01", {r24});
  // A copy gives way only if its tally and its readings are both the beginning of the other's.
  // "01" begins "0110", but "00" parts from it at the second mark. In the corrected reading the
  // tally still fits, and the display of 29 against 30 alone makes the conflict.
  const struct {
    const char* name;
    Record other;
    std::vector<std::string> merged;
  } cases[] = {
      {"more marks", Make("k3", "0110", {r24}), {"k3 0110 1"}},
      {"more readings", Make("k3", "01", {r24, r30}), {"k3 01 2"}},
      {"both", Make("k3", "011", {r24, r30}), {"k3 011 2"}},
      {"a first reading", Make("k3", "01"), {"k3 01 1"}},  // the backup is the newer one here
      {"another mark", Make("k3", "00", {r24}), {"k3 00 1 conflict", "k3 01 1 conflict"}},
      // (ordered by their text: the display 29 before 30)
      {"a corrected reading", Make("k3", "011", {{24, 29, records::Verdict::kJudge}}),
       {"k3 011 1 conflict", "k3 01 1 conflict"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Summary(records::Merge({backup, c.other})), c.merged);
    EXPECT_EQ(Summary(records::Merge({c.other, backup})), c.merged);
  }
  // A renamed copy, or one of other inputs, is no state of the other.
  Record renamed = Make("k3", "0110", {r24});
  // By tally and readings alone the backup would give way to this copy; the name is the only thing
  // that keeps both.
  renamed.name = "123番台";
  EXPECT_EQ(Summary(records::Merge({backup, renamed})).size(), 2u);
  Record otherVariant = Make("k3", "0110", {r24});
  otherVariant.variant = records::Variant::kKeep;
  EXPECT_EQ(Summary(records::Merge({backup, otherVariant})).size(), 2u);
  // Three states of one record: the newest alone, from any pair of files.
  const Record newest = Make("k3", "01101", {r24, r30});
  // The middle state comes first and the newest last, so the result cannot depend on the newest
  // being met early.
  EXPECT_EQ(Summary(records::Merge({Make("k3", "0110", {r24}), backup, newest})), std::vector<std::string>{"k3 01101 2"});
}

TEST(RecordsImport, TheFirstSettingsAndPriorsStayAndTheBytesAreStable) {
  RecordsFile page;
  page.ini = "CCCC";
  page.priors = {{"B", "33.3"}, {"C", "50"}};
  page.records = {Make("k3", "0110")};
  RecordsFile backup;
  backup.ini = "AAAA";
  backup.presetFile = "BBBB";
  backup.priors = {{"A", "10"}, {"B", "25"}};
  backup.records = {Make("k3", "01"), Make("z9", "1")};
  // The first argument wins wherever both files have a value. The differ flags are set only for
  // such a clash: ini is in both files and differs, while presetFile is only in the backup and is
  // taken over without a flag.
  const records::Imported imported = records::Import(page, backup);
  EXPECT_EQ(imported.file.ini, "CCCC");
  EXPECT_EQ(imported.file.presetFile, "BBBB");
  EXPECT_TRUE(imported.iniDiffers);
  EXPECT_FALSE(imported.presetFileDiffers);
  // B keeps the page's 33.3 over the backup's 25, A is added, and the list comes out ordered by
  // name.
  EXPECT_EQ(imported.file.priors, (std::vector<std::pair<std::string, std::string>>{{"A", "10"}, {"B", "33.3"}, {"C", "50"}}));
  EXPECT_EQ(Summary(imported.file.records), (std::vector<std::string>{"k3 0110 0", "z9 1 0"}));
  // Export, import into the page it came from, export: the same bytes.
  const std::string file = records::WriteFile(imported.file);
  RecordsFile read;
  ASSERT_EQ(records::ReadFile(file, read).problem, Problem::kNone);
  // Importing a file's own export must add, reorder and mark nothing.
  EXPECT_EQ(records::WriteFile(records::Import(imported.file, read).file), file);
}

TEST(RecordsPercent, ThePriorsRuleForTheFileAndForWhatIsTyped) {
  // Outer spaces are removed, the ideographic one (E3 80 80) included, and full-width characters
  // become ASCII; otherwise the text stays as typed, so "12." keeps its point. Both 0 and 100 are
  // refused, as are signs, exponents and inner spaces. One literal is split after its escape
  // because \x would otherwise swallow the digits 10.
  const struct {
    const char* typed;
    const char* percent;  // nullptr: refused
  } cases[] = {
      {"25", "25"},   {"12.5", "12.5"}, {".5", ".5"},     {"12.", "12."},   {" 50 ", "50"},
      {"\xE3\x80\x80" "10\xE3\x80\x80", "10"},            {"１２．５", "12.5"}, {"99.99", "99.99"},
      {"0", nullptr}, {"0.0", nullptr}, {"100", nullptr}, {"100.0", nullptr}, {"", nullptr},
      {".", nullptr}, {"+5", nullptr},  {"1e1", nullptr}, {"5%", nullptr},  {"1 0", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::optional<std::string> got = records::TypedPercent(c.typed);
    EXPECT_EQ(got.has_value(), c.percent != nullptr);
    // The check above does not stop the test, so an empty result must not be dereferenced here.
    if (c.percent != nullptr && got) {
      EXPECT_EQ(*got, c.percent);
    }
  }
  double p = 0;
  ASSERT_TRUE(records::PriorProbability("12.5", p));
  EXPECT_EQ(p, 12.5 / 100);
  // Full-width digits are converted only by TypedPercent, so typed text has to pass through it
  // before it gets here.
  EXPECT_FALSE(records::PriorProbability("１２", p));  // the file holds ASCII only
}

}  // namespace
