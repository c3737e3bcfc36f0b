// Extension lines (";@...") and the bounds on entries and machines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "presets/memory_selector.h"
#include "presets/presets.h"

namespace {

using presets::MemorySelector;
using presets::PresetMachine;
using presets::WarningKind;

// Builds preset files as text, runs them through presets::ParsePresets and checks the machine
// list, the selector entries, the warnings and the error that come back. The extension line tests
// hold each parse in a Parsed, which also frees it; a bad extension line must leave a warning and
// no other trace. The bounds tests go through Load with a lighter selector, since they enter up to
// a million entries. A null error means the file was accepted; the text here is the refusal both
// bounds tests expect.
constexpr const char* kTooMany =
    sj<"プリセットデータが多すぎます。\n"
       "再インストールしても同様のエラーが出る場合は配布元に連絡して下さい。\n"
       "（データを独自に編集した場合は内容を確認して下さい。）">;

// The last line gets its CR LF too, so results can be joined end to end and a line's number is its
// place in the lists.
std::string CrLf(std::initializer_list<std::string> lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

struct Parsed {
  MemorySelector sel;
  PresetMachine* head = nullptr;
  presets::PresetWarnings warnings;
  const char* error = nullptr;
  explicit Parsed(const std::string& file) { error = presets::ParsePresets(file, sel, "", head, -1, &warnings); }
  ~Parsed() {
    // The machine list and the choices are freed separately: the selector only hands out pointers
    // to its choices. It is still alive here, as members are destroyed after this body.
    presets::FreeMachines(head);
    for (int i = 0; i < sel.Count(); ++i) delete sel.ItemData(i);
  }
  // Everything the reader gave before extension lines existed, as one text.
  std::string Classic() const {
    // A null error becomes empty text, because a std::string cannot be built from a null pointer.
    std::string s = error != nullptr ? error : "";
    for (const PresetMachine* m = head; m != nullptr; m = m->next) {
      s += std::string("|") + m->name + "|" + m->roleNames;
      for (int k = 0; k < 6; ++k) {
        for (const std::string& number : {std::to_string(m->subtractValues[k]), std::to_string(m->roleRateA[k]),
                                          std::to_string(m->roleRateB[k])}) {
          s += ',';
          s += number;
        }
      }
    }
    for (int i = 0; i < sel.Count(); ++i) {
      s += '|';
      s += sel.ItemText(i);
    }
    return s;
  }
};

// The machine that the ";@" lines following it in a test file belong to.
const std::string kMachine = "X,256,97,98,99,100,101,102";

TEST(ExtensionLines, FillTheMachineData) {
  Parsed p(CrLf({kMachine, "Y,1,4.0,3.2", ";@rate BIG,300,295,290,280,270,260", sj<";@rate ベル,8,8,7.5,7.5,0,7">,
                 ";@minGames BIG, 2000.9", ";@payout,97,98.5,100,103,106,110", ";@settings,1,1,0,0,1,1", ";@bet,2",
                 "Z,256,1,1,1,1,1,2"}));
  ASSERT_EQ(p.error, nullptr);
  EXPECT_EQ(p.warnings.total, 0);
  const presets::MachineData& d = p.head->data;
  ASSERT_EQ(d.elements.size(), 2u);
  EXPECT_EQ(d.elements[0].label, "BIG");
  EXPECT_EQ(d.elements[0].denominators[5], 260);
  // The file says 2000.9: the fraction is dropped, not rounded.
  EXPECT_EQ(d.elements[0].minGames, 2000);
  EXPECT_EQ(d.elements[1].label, sj<"ベル">);
  // A rate of 0 is accepted and kept as 0, whereas 0.5 is refused as out of range in the next
  // test.
  EXPECT_EQ(d.elements[1].denominators[4], 0);
  // A ";@minGames" line reaches only the element with its label, so this one keeps 0.
  EXPECT_EQ(d.elements[1].minGames, 0);
  EXPECT_TRUE(d.hasPayout);
  EXPECT_EQ(d.payout[1], 98.5);
  const bool marks[6] = {true, true, false, false, true, true};
  EXPECT_EQ(std::memcmp(d.hasSetting, marks, sizeof marks), 0);
  EXPECT_EQ(d.bet, 2);
  // The next machine starts with the defaults.
  const presets::MachineData& z = p.head->next->data;
  EXPECT_TRUE(z.elements.empty());
  EXPECT_FALSE(z.hasPayout);
  EXPECT_EQ(z.bet, 3);
  for (bool has : z.hasSetting) EXPECT_TRUE(has);
}

// The lines that are ignored, each with its line number and reason; nothing else of the
// file changes, and the same file without them reads the same.
TEST(ExtensionLines, IgnoredLinesWarnAndChangeNothing) {
  struct Bad {
    std::string line;
    WarningKind kind;
  };
  const Bad kBad[] = {
      {";@colour,1,2,3,4,5,6", WarningKind::kUnknownKeyword},
      {";@RATE BIG,1,2,3,4,5,6", WarningKind::kUnknownKeyword},
      {";@rate,300,295,290,280,270,260", WarningKind::kMalformed},       // no label
      {";@payout X,97,98,99,100,101,102", WarningKind::kMalformed},      // a label where none goes
      {";@rate BIG,300,x,290,280,270,260", WarningKind::kMalformed},
      {";@rate BIG 300,295,290,280,270,260", WarningKind::kWrongCount},  // the first number is in the label
      {";@rate BIG,300,295,290,280,270", WarningKind::kWrongCount},
      {";@bet,3,3", WarningKind::kWrongCount},
      {";@payout," + std::string(120, '1') + ",1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1", WarningKind::kWrongCount},
      {";@rate BIG,300,-295,290,280,270,260", WarningKind::kOutOfRange},
      {";@rate BIG,300,0.5,290,280,270,260", WarningKind::kOutOfRange},  // a chance above 1
      {";@rate BIG,300,1e999,290,280,270,260", WarningKind::kOutOfRange},
      {";@settings,1,1,2,1,1,1", WarningKind::kOutOfRange},
      {";@settings,0,0,0,0,0,0", WarningKind::kOutOfRange},
      {";@bet,0", WarningKind::kOutOfRange},
      {";@minGames BIG,-1", WarningKind::kOutOfRange},
      {";@minGames REG,100", WarningKind::kNoSuchElement},
      {";@rate A,2,2,2,2,2,2", WarningKind::kRatesTooHigh},  // with Q: 1/2 + 1/2 is every game
      {";@rate Q,3,3,3,3,3,3", WarningKind::kDuplicate},
      {";@rate Q,4,4,4,4,4,4" + std::string(240, ' ') + ",4", WarningKind::kTooLong},
  };
  for (const Bad& bad : kBad) {
    SCOPED_TRACE(bad.line);
    const std::string before = CrLf({";@bet,2", kMachine, "Y,1,4.0,3.2", ";@rate Q,2,2,2,2,2,2"});
    const std::string after = CrLf({"Z,256,1,1,1,1,1,2"});
    Parsed with(before + bad.line + "\r\n" + after);
    Parsed without(before + after);
    ASSERT_EQ(with.error, nullptr);
    // Classic leaves out the extension data, which is why that is checked by itself below.
    EXPECT_EQ(with.Classic(), without.Classic());
    // Exactly two: a line with several faults is reported once. The overlong line also repeats Q,
    // yet only its length is named, and its split-off rest adds no warning.
    ASSERT_EQ(with.warnings.kept.size(), 2u);
    EXPECT_EQ(with.warnings.kept[0].line, 1);
    EXPECT_EQ(with.warnings.kept[0].kind, WarningKind::kBeforeFirstMachine);
    EXPECT_EQ(with.warnings.kept[1].line, 5);
    EXPECT_EQ(with.warnings.kept[1].kind, bad.kind);
    const presets::MachineData& d = with.head->data;
    ASSERT_EQ(d.elements.size(), 1u);
    // Still the 2 of the first Q line; the duplicate's 3 does not replace it.
    EXPECT_EQ(d.elements[0].denominators[0], 2);
    EXPECT_EQ(d.elements[0].minGames, 0);
    EXPECT_FALSE(d.hasPayout);
    // The default: neither the ";@bet,2" ahead of the machine nor a refused bet line has set it.
    EXPECT_EQ(d.bet, 3);
    for (bool has : d.hasSetting) EXPECT_TRUE(has);
  }
  EXPECT_EQ(presets::WarningText({12, WarningKind::kUnknownKeyword}),
            "line 12: an extension line of an unknown keyword; the line is ignored");
}

// A split ";@" line's later pieces are lines of their own, as they always were: here a
// full sub-role line, which counts as one.
TEST(ExtensionLines, ALongLinesLaterPieceReadsAsBefore) {
  // The 9 characters of ";@rate Q," and 246 spaces fill a piece of 255, so the next piece starts
  // exactly at "Y". With one space fewer, the "Y" would fall into the first piece.
  const std::string head = ";@rate Q," + std::string(255 - 9, ' ');
  Parsed p(CrLf({kMachine, head + "Y,1,4.0,3.2"}));
  ASSERT_EQ(p.error, nullptr);
  EXPECT_STREQ(p.head->roleNames, "Y");
  EXPECT_TRUE(p.head->data.elements.empty());
  ASSERT_EQ(p.warnings.kept.size(), 1u);
  EXPECT_EQ(p.warnings.kept[0].kind, WarningKind::kTooLong);
}

TEST(ExtensionLines, WarningsKeptAreBounded) {
  std::string file = CrLf({kMachine});
  for (int i = 0; i < 1000; ++i) file += ";@x,1\r\n";
  Parsed p(file);
  ASSERT_EQ(p.error, nullptr);
  EXPECT_EQ(p.warnings.total, 1000);
  EXPECT_EQ(p.warnings.kept.size(), presets::kMaxKeptWarnings);
  EXPECT_EQ(p.warnings.kept.back().line, 1 + static_cast<int64_t>(presets::kMaxKeptWarnings));
}

// A selector that only keeps the item data, so a million entries are cheap to enter.
class CountingSelector : public presets::PresetSelector {
 public:
  // Appends without sorting, so a position once returned stays valid. The slot is null until
  // SetItemData fills it.
  int AddSorted(const char*) override {
    data_.push_back(nullptr);
    return static_cast<int>(data_.size()) - 1;
  }
  bool SetItemData(int position, presets::PresetChoice* choice) override {
    data_[position] = choice;
    return true;
  }
  void Select(int) override {}
  int Selected() const override { return -1; }
  int Count() const override { return static_cast<int>(data_.size()); }
  presets::PresetChoice* ItemData(int position) const override { return data_[position]; }
  std::string ItemText(int) const override { return {}; }
  // Forgets the pointers without deleting the choices, which this class does not own.
  void Reset() override { data_.clear(); }

 private:
  std::vector<presets::PresetChoice*> data_;
};

// Machines of five entries each, then one of extra entries.
std::string EntriesFile(int machines, int extra) {
  std::string file;
  char line[64];
  for (int i = 0; i < machines; ++i) {
    std::snprintf(line, sizeof line, "M%07d,256,1,2,3,4,5,6\r\n", i);
    file += line;
  }
  if (extra > 0) {
    file += "L,256";
    // With extra from 1 to 5, the leading values are 1 and the last extra ones count up from 2:
    // extra 1 gives 1,1,1,1,1,2 and extra 5 gives 1,2,3,4,5,6. Each value that differs from the
    // first makes one entry.
    for (int k = 0; k < 6; ++k) {
      file += ',';
      file += std::to_string(k < 6 - extra ? 1 : k - (5 - extra) + 1);
    }
    file += "\r\n";
  }
  return file;
}

// Returns the number of entries left in the selector and sets error anew on each call, to null
// when the file is accepted.
int Load(const std::string& file, const char*& error) {
  CountingSelector sel;
  PresetMachine* head = nullptr;
  error = presets::ParsePresets(file, sel, "", head);
  const int count = sel.Count();
  presets::FreeMachines(head);
  for (int i = 0; i < sel.Count(); ++i) delete sel.ItemData(i);
  return count;
}

TEST(PresetBounds, AMillionEntriesAndNoMore) {
  ASSERT_EQ(presets::kMaxPresetEntries, 1000000u);
  const char* error = nullptr;
  // 199,999 machines of 5 entries and one more of 5 make exactly 1,000,000.
  EXPECT_EQ(Load(EntriesFile(199999, 5), error), 1000000);
  EXPECT_EQ(error, nullptr);
  // 200,000 times 5 is already the full million, so the single extra entry is one too many. The
  // refused file leaves no entries behind, not the million that fitted.
  EXPECT_EQ(Load(EntriesFile(200000, 1), error), 0);
  EXPECT_STREQ(error, kTooMany);
}

TEST(PresetBounds, MachinesWithoutEntriesAreBoundedToo) {
  // Six equal values give no entry, so only the bound on machines can stop this file.
  const std::string machine = "a,1,1,1,1,1,1,1\n";
  std::string file;
  for (size_t i = 0; i < presets::kMaxPresetMachines; ++i) file += machine;
  const char* error = nullptr;
  EXPECT_EQ(Load(file, error), 0);
  EXPECT_EQ(error, nullptr);
  file += machine;
  Load(file, error);
  EXPECT_STREQ(error, kTooMany);
}

}  // namespace
