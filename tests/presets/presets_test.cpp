/*
 * Checks how the bytes of a preset file become a linked list of machines and a sorted selector of
 * entries, and what a failed load leaves behind. The table tests go through Parse, which runs the
 * parser, turns the result into strings and releases it; tests that need the real objects call
 * ParsePresets themselves or hold them in OneMachine. The file tests write into a scratch
 * directory and drive LoadPresets and FreePresets with a PresetStore. After a direct ParsePresets
 * call the caller owns the machines and the choices attached to the entries, while a PresetStore
 * has both released by FreePresets.
 */
#include "presets/presets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/text.h"
#include "presets/memory_selector.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using presets::MemorySelector;
using presets::PresetMachine;

// The texts as the user sees them (Shift-JIS through the literals).
constexpr const char* kDamaged =
    sj<"プリセットデータのファイルが破損しています。\n"
       "再インストールしても同様のエラーが出る場合は配布元に連絡して下さい。\n"
       "（データを独自に編集した場合は内容を確認して下さい。）">;
constexpr const char* kTooMany =
    sj<"プリセットデータが多すぎます。\n"
       "再インストールしても同様のエラーが出る場合は配布元に連絡して下さい。\n"
       "（データを独自に編集した場合は内容を確認して下さい。）">;
constexpr const char* kNoMemory = sj<"メモリ不足です。\n">;
constexpr const char* kNotFound =
    sj<"プリセットデータのファイル\"preset.dat\"が見付かりません。\n"
       "再インストールしても同様のエラーが出る場合は配布元に連絡して下さい。\n"
       "（データを独自に編集した場合はファイル名を確認して下さい。）">;

// A machine as "name|noReset|add|s1,s2,s3,s4,s5,s6".
std::string Describe(const PresetMachine& m) {
  std::string s = std::string(m.name) + "|" + std::to_string(m.noReset) + "|" + std::to_string(m.addValue) + "|";
  for (int k = 0; k < 6; ++k) s += (k ? "," : "") + std::to_string(m.subtractValues[k]);
  return s;
}

// What one parse left: the error, the machines, the entries in selector order as
// "text|setting|machine name", and the selected entry's text ("" for none).
struct Outcome {
  std::string error;  // empty on success
  std::vector<std::string> machines;
  std::vector<std::string> entries;
  std::string selected;
  int count = 0;
};

// Copies all that the parser left into strings before releasing it, so an Outcome outlives the
// machines and choices. Passing a selector lets a test set limits first; it comes back empty,
// since Reset runs at the end after success and failure alike. To see what a call itself leaves in
// a selector, use out.count or call ParsePresets directly.
Outcome Parse(const std::string& bytes, const char* saved = "", MemorySelector* selector = nullptr,
              long long allocationBudget = -1) {
  MemorySelector own;
  MemorySelector& sel = selector != nullptr ? *selector : own;
  // Address 1 is no machine: if the parser returned without setting head, the loop below would
  // most likely crash, where a null start value would hide the omission.
  PresetMachine* head = reinterpret_cast<PresetMachine*>(1);  // must be overwritten
  Outcome out;
  if (const char* e = presets::ParsePresets(bytes, sel, saved, head, allocationBudget)) out.error = e;
  for (const PresetMachine* m = head; m != nullptr; m = m->next) out.machines.push_back(Describe(*m));
  // Taken before the Reset below, so it shows the parser's own result.
  out.count = sel.Count();
  for (int i = 0; i < sel.Count(); ++i) {
    const presets::PresetChoice* c = sel.ItemData(i);
    std::string line = sel.ItemText(i);
    // An entry without data gets a text that no expected line contains, so the comparison fails
    // instead of a null pointer being read.
    if (c == nullptr) line += "|no data";
    else line += "|" + std::to_string(c->setting) + "|" + c->machine->name;
    out.entries.push_back(line);
  }
  out.selected = sel.Selected() >= 0 ? sel.ItemText(sel.Selected()) : "";
  presets::FreeMachines(head);
  // The selector holds plain pointers and does not delete them. The choices must go before Reset,
  // which drops the last way to reach them.
  for (int i = 0; i < sel.Count(); ++i) delete sel.ItemData(i);
  sel.Reset();
  return out;
}

using Lines = std::vector<std::string>;

// One row of the table below: saved is the text to select again, machines and entries hold lines
// in the form Describe and Parse build, and selected is empty when there is no entry to select.
struct Case {
  const char* name;
  std::string file;
  const char* saved;
  Lines machines;
  Lines entries;
  const char* selected;
};

// Takes C strings, so a line cannot contain a NUL byte; the cases with a NUL or a bare LF spell
// out their bytes instead.
std::string CrLf(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

// Must stay above kCases, whose initialisers copy it: strings at namespace scope in one source
// file are constructed in the order of their definitions.
const std::string kLongComment = ";" + std::string(254, 'x');  // exactly one 255-byte piece

// A setting gets an entry when its value starts a new run; setting 1 gets none. For
// 97,97,98,98,100,100 the runs start at settings 1, 3 and 5, so the entries are 設定3 and 設定5.
// Values are compared with the first of the current run: in 97,98,97,97,98,98 settings 2, 3 and 5
// each differ from it, while 4 and 6 equal it. Numbers are cut toward zero and held to the int
// range, so -3.7 gives -3 and 1e12 gives 2147483647.
const Case kCases[] = {
    {"empty file", "", "", {}, {}, ""},
    {"comments and blank lines only",
     CrLf({"; header, with commas, 1, 2", "", "   \t", sj<"　">, ";X,256,97,98,99,100,101,102"}), "", {}, {}, ""},
    {"all settings equal: a machine without entries", CrLf({"X,256,100,100,100,100,100,100"}), "",
     {"X|0|256|100,100,100,100,100,100"}, {}, ""},
    {"runs of equal values give their lowest setting", CrLf({"X,256,97,97,98,98,100,100"}), "",
     {"X|0|256|97,97,98,98,100,100"}, {sj<"X設定3|3|X">, sj<"X設定5|5|X">}, sj<"X設定3">},
    {"all different: five entries", CrLf({"X,256,97,98,99,100,101,102"}), sj<"X設定4">,
     {"X|0|256|97,98,99,100,101,102"},
     {sj<"X設定2|2|X">, sj<"X設定3|3|X">, sj<"X設定4|4|X">, sj<"X設定5|5|X">, sj<"X設定6|6|X">}, sj<"X設定4">},
    {"a value compared with its run's first, not its neighbour", CrLf({"X,256,97,98,97,97,98,98"}), "",
     {"X|0|256|97,98,97,97,98,98"}, {sj<"X設定2|2|X">, sj<"X設定3|3|X">, sj<"X設定5|5|X">}, sj<"X設定2">},
    {"fractions dropped toward zero, huge values held", CrLf({"X,256.9,-3.7,1e3,2.5E+1,-0.5,1e12,-1e99"}), "",
     {"X|0|256|-3,1000,25,0,2147483647,-2147483648"},
     {sj<"X設定2|2|X">, sj<"X設定3|3|X">, sj<"X設定4|4|X">, sj<"X設定5|5|X">, sj<"X設定6|6|X">}, sj<"X設定2">},
    {"white space after a comma is taken, LF line ends too", "X, 256,\t1, +2,  3,4,5,6\n", "",
     {"X|0|256|1,2,3,4,5,6"}, {sj<"X設定2|2|X">, sj<"X設定3|3|X">, sj<"X設定4|4|X">, sj<"X設定5|5|X">, sj<"X設定6|6|X">}, sj<"X設定2">},
    {"the NR mark in its spellings",
     CrLf({"ANR,256,1,1,1,1,1,2", "B nr,256,1,1,1,1,1,2", sj<"C　Nr,256,1,1,1,1,1,2">, "D NR ,256,1,1,1,1,1,2",
           "NR,256,1,1,1,1,1,2", sj<"クR,256,1,1,1,1,1,2">, sj<"ソNR,256,1,1,1,1,1,2">}),
     "",
     {"A|1|256|1,1,1,1,1,2", "B|1|256|1,1,1,1,1,2", "C|1|256|1,1,1,1,1,2", "D NR |0|256|1,1,1,1,1,2",
      "|1|256|1,1,1,1,1,2", sj<"クR|0|256|1,1,1,1,1,2">, sj<"ソ|1|256|1,1,1,1,1,2">},
     {sj<"A設定6|6|A">, sj<"B設定6|6|B">, sj<"C設定6|6|C">, sj<"D NR 設定6|6|D NR ">, sj<"クR設定6|6|クR">, sj<"ソ設定6|6|ソ">,
      sj<"設定6|6|">},
     sj<"A設定6">},
    {"names with trail bytes 0x5C and 0x40 trim and mark by characters",
     CrLf({sj<"　ソ表ァ　,256,97,98,98,98,98,98">, sj<"ソ表ァ　NR,256,97,98,98,98,98,98">, sj<"メ@,256,1,2,2,2,2,2">}), "",
     {sj<"ソ表ァ　|0|256|97,98,98,98,98,98">, sj<"ソ表ァ|1|256|97,98,98,98,98,98">, sj<"メ@|0|256|1,2,2,2,2,2">},
     {sj<"ソ表ァ　設定2|2|ソ表ァ　">, sj<"ソ表ァ設定2|2|ソ表ァ">, sj<"メ@設定2|2|メ@">}, sj<"ソ表ァ　設定2">},
    {"the saved text names no entry: the first in sorted order",
     CrLf({"b,256,1,2,2,2,2,2", "A,256,1,2,2,2,2,2"}), sj<"c設定2">, {"b|0|256|1,2,2,2,2,2", "A|0|256|1,2,2,2,2,2"},
     {sj<"A設定2|2|A">, sj<"b設定2|2|b">}, sj<"A設定2">},
    {"the selection stays on its entry when one is entered before it",
     CrLf({"b,256,1,2,2,2,2,2", "A,256,1,2,2,2,2,2"}), sj<"b設定2">, {"b|0|256|1,2,2,2,2,2", "A|0|256|1,2,2,2,2,2"},
     {sj<"A設定2|2|A">, sj<"b設定2|2|b">}, sj<"b設定2">},
    {"a split comment line: the second piece is a line of its own",
     kLongComment + "Y,256,1,2,2,2,2,2\r\n", "", {"Y|0|256|1,2,2,2,2,2"}, {sj<"Y設定2|2|Y">}, sj<"Y設定2">},
    {"a 255-byte line then CR LF: the line end alone follows", kLongComment + "\r\nY,256,1,2,2,2,2,2\r\n", "",
     {"Y|0|256|1,2,2,2,2,2"}, {sj<"Y設定2|2|Y">}, sj<"Y設定2">},
    {"Ctrl-Z ends the file", "Y,256,1,2,2,2,2,2\r\n\x1A" "garbage\r\n", "", {"Y|0|256|1,2,2,2,2,2"},
     {sj<"Y設定2|2|Y">}, sj<"Y設定2">},
    {"a NUL byte ends the line's text", std::string("Y,256,1,2,2,2,2,2\0junk\r\n", 25), "",
     {"Y|0|256|1,2,2,2,2,2"}, {sj<"Y設定2|2|Y">}, sj<"Y設定2">},
    {"more than thirteen numbers: a full sub-role line, the rest unread",
     CrLf({"X,256,1,1,1,1,1,2", "Y,1,4,4,4,4,4,4,8,8,8,8,8,8,9,junk x"}), "", {"X|0|256|1,1,1,1,1,2"},
     {sj<"X設定6|6|X">}, sj<"X設定6">},
    {"an exponent letter without digits ends the thirteenth number, the rest unread",
     CrLf({"X,256,97,98,99,100,101,102", "Y,1,4,4,4,4,4,4,8,8,8,8,8,8e", "Z,1,4,4,4,4,4,4,8,8,8,8,8,8E+x"}),
     "", {"X|0|256|97,98,99,100,101,102"},
     {sj<"X設定2|2|X">, sj<"X設定3|3|X">, sj<"X設定4|4|X">, sj<"X設定5|5|X">, sj<"X設定6|6|X">}, sj<"X設定2">},
};

// Every case is parsed into a fresh selector. When the saved text matches nothing, even because it
// is empty, the first entry in sorted order is expected to be selected.
TEST(ParsePresets, ReadsMachinesEntriesAndSelection) {
  for (const Case& c : kCases) {
    Outcome out = Parse(c.file, c.saved);
    EXPECT_EQ(out.error, "") << c.name;
    EXPECT_EQ(out.machines, c.machines) << c.name;
    EXPECT_EQ(out.entries, c.entries) << c.name;
    EXPECT_EQ(out.selected, c.selected) << c.name;
  }
}

TEST(ParsePresets, DamagedFiles) {
  // Good by itself, so in the cases that add it to another line the damage can only come from that
  // other line or from their order.
  const std::string machine = "X,256,97,98,99,100,101,102\r\n";
  const std::string cases[] = {
      "X,256,97,98,99,100,101\r\n",          // six subtract values missing one
      "X\r\n",                               // a name alone
      "X,256,97,98,99,100,101,102,\r\n",     // a comma without a number
      "X,256,97,98,99,100,101,102x\r\n",     // a letter right after a number
      "X,256 ,97,98,99,100,101,102\r\n",     // white space before a comma
      "X ,256,97,98,99,100,101,102 x\r\n",   // something after the last number
      "X,256,97,98,99,100,101, \r\n",        // white space and then nothing
      sj<"X,256,97,98,99,100,101,　102\r\n">,    // the full-width space is not scanf's
      "Y,1,4,8\r\n" + machine,               // a sub-role line before any machine
      "X,inf,97,98,99,100,101,102\r\n",      // C-library extras are not numbers here
      "X,nan,97,98,99,100,101,102\r\n",
      "X,0x10,97,98,99,100,101,102\r\n",
      "X,1e,97,98,99,100,101,102\r\n",       // an exponent without digits
      "X,1e+,97,98,99,100,101,102\r\n",
      "X,256,97,98,99,100,101,102e\r\n",    // the same on the last number of a machine line
      machine + "Y,1,4,4,4,4,4,4,8,8,8,8,8e,8\r\n",  // and on a sub-role line's twelfth
      "X,.,97,98,99,100,101,102\r\n",
      "X,+,97,98,99,100,101,102\r\n",
      "X,1.2.3,97,98,99,100,101,102\r\n",
      machine + "Y,1,4\r\n",                 // three fields
      machine + "Y,1,4,8,8\r\n",             // five fields
      machine + "Y,1,2,3,4,5,6,7,8,9,10,11,12\r\n",  // thirteen fields
      machine + kLongComment + "xyz\r\n",    // a split line whose second piece is a name alone
  };
  for (const std::string& file : cases) {
    MemorySelector sel;
    Outcome out = Parse(file, "", &sel);
    EXPECT_EQ(out.error, kDamaged) << file;
    // Together with the zero count this shows that a refused file gives no partial result: the
    // good machine in front of a bad line is gone too.
    EXPECT_TRUE(out.machines.empty()) << file;
    EXPECT_EQ(out.count, 0) << file;
  }
}

// Calls ParsePresets directly, because Parse frees and resets everything itself and would hide
// what the failed call left behind.
TEST(ParsePresets, DamageAfterEntriesReleasesEverything) {
  // Two machines with entries are in when the third line turns out damaged; the
  // sanitizer build checks that nothing leaks.
  MemorySelector sel;
  PresetMachine* head = nullptr;
  // A and B are complete, with five entries each. C has 5 fields, which fits no kind of line.
  const std::string file = CrLf({"A,256,1,2,3,4,5,6", "B,256,1,2,3,4,5,6", "C,256,1,2,3"});
  EXPECT_STREQ(presets::ParsePresets(file, sel, "", head), kDamaged);
  EXPECT_EQ(head, nullptr);
  EXPECT_EQ(sel.Count(), 0);
  EXPECT_EQ(sel.Selected(), -1);
}

TEST(ParsePresets, SavedTextOfTwoEntriesSelectsTheOneEnteredLast) {
  MemorySelector sel;
  PresetMachine* head = nullptr;
  ASSERT_EQ(presets::ParsePresets(CrLf({"X,256,1,2,2,2,2,2", "X,300,1,2,2,2,2,2"}), sel, sj<"X設定2">, head), nullptr);
  ASSERT_EQ(sel.Count(), 2);
  ASSERT_GE(sel.Selected(), 0);
  // Both entries read X設定2 and match the saved text, so only addValue tells them apart: 300
  // belongs to the second line.
  EXPECT_EQ(sel.ItemData(sel.Selected())->machine->addValue, 300);
  // Equal texts keep the order they were entered in.
  EXPECT_EQ(sel.ItemData(0)->machine->addValue, 256);
  presets::FreeMachines(head);
  for (int i = 0; i < sel.Count(); ++i) delete sel.ItemData(i);
}

// The machine read from file, for checking its sub-role fields.
struct OneMachine {
  MemorySelector sel;
  PresetMachine* head = nullptr;
  explicit OneMachine(const std::string& file) {
    const char* e = presets::ParsePresets(file, sel, "", head);
    // An ASSERT cannot be used in a constructor, so a failed parse is only recorded here. Tests
    // therefore check head for null before they use it.
    EXPECT_EQ(e, nullptr);
  }
  // Releases both halves of the result, since neither the list nor the choices are freed by the
  // selector.
  ~OneMachine() {
    presets::FreeMachines(head);
    for (int i = 0; i < sel.Count(); ++i) delete sel.ItemData(i);
  }
};

TEST(ParsePresets, SubRoleRatesAndNames) {
  // The short form gives one denominator for A and one for B, which stand for all six settings;
  // the full form writes each six times. Rate A is 1/4 + 0.5/2 = 0.5 and rate B is 1/8 + 0.5/4 =
  // 0.25. These fractions are exact in binary, so plain equality works.
  OneMachine shortForm(CrLf({"X,256,1,1,1,1,1,2", "Y,1,4,8", "Z NR,0.5,2,4"}));
  OneMachine fullForm(CrLf({"X,256,1,1,1,1,1,2", "Y,1,4,4,4,4,4,4,8,8,8,8,8,8", "Z NR,0.5,2,2,2,2,2,2,4,4,4,4,4,4"}));
  // A last number followed by an exponent letter without digits is read as the number.
  OneMachine exponentTail(CrLf({"X,256,1,1,1,1,1,2", "Y,1,4,4,4,4,4,4,8,8,8,8,8,8e", "Z NR,0.5,2,2,2,2,2,2,4,4,4,4,4,4E-"}));
  ASSERT_NE(shortForm.head, nullptr);
  ASSERT_NE(fullForm.head, nullptr);
  ASSERT_NE(exponentTail.head, nullptr);
  for (const PresetMachine* m : {shortForm.head, fullForm.head, exponentTail.head}) {
    EXPECT_STREQ(m->roleNames, sj<"YとZ NR">);  // names as read: no mark handling
    // The NR in the sub-role name "Z NR" must not set the flag of machine X.
    EXPECT_EQ(m->noReset, 0);
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(m->roleRateA[k], 0.5) << k;
      EXPECT_EQ(m->roleRateB[k], 0.25) << k;
    }
  }
  // Sums in file order, per setting, with the machine before the next machine line.
  OneMachine two(CrLf({"X,256,1,1,1,1,1,2", "Y,1,1,2,3,4,5,6,7,8,9,10,11,12", "X2,256,1,1,1,1,1,2"}));
  ASSERT_NE(two.head, nullptr);
  ASSERT_NE(two.head->next, nullptr);
  // The denominators 1 to 12 are all different, so a mix-up of settings or of A and B would show:
  // setting 1 has 1/1 and 1/7, setting 6 has 1/6 and 1/12. X2 comes after the Y line and must get
  // nothing from it.
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(two.head->roleRateA[k], 1.0 / (k + 1));
    EXPECT_EQ(two.head->roleRateB[k], 1.0 / (k + 7));
    EXPECT_EQ(two.head->next->roleRateA[k], 0.0);
  }
  EXPECT_STREQ(two.head->next->roleNames, "");
}

TEST(ParsePresets, ZeroDenominatorsLoadWithInfiniteOrUndefinedRates) {
  // The first number of a line is divided by each denominator in floating point, so a zero gives
  // infinity or NaN and not an error. The short Y line puts 1/0 into rate A and 1/4 into rate B
  // for all six settings. In the full lines Z and W the first six denominators belong to A and the
  // last six to B.
  OneMachine m(CrLf({"X,256,1,1,1,1,1,2", "Y,1,0,4", "Z,0,1,1,1,1,1,1,0,-0,1,1,1,1", "W,-1,1,1,1,1,1,1,1,-0,1,1,1,1"}));
  ASSERT_NE(m.head, nullptr);
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(m.head->roleRateA[0], inf);          // 1/0 + 0/1 + -1/1
  // NaN is unequal to everything, itself included, so EXPECT_EQ cannot test for it.
  EXPECT_TRUE(std::isnan(m.head->roleRateB[0]));  // 1/4 + 0/0 + -1/1
  EXPECT_TRUE(std::isnan(m.head->roleRateB[1]));  // 1/4 + 0/-0 + -1/-0 = NaN + inf
  EXPECT_EQ(m.head->roleRateB[2], 0.25 + 0.0 - 1.0);
  // Setting 6 still gets its entry: infinite or undefined rates do not keep a machine out of the
  // selector.
  EXPECT_EQ(m.sel.Count(), 1);
}

TEST(ParsePresets, RoleNamesThatDoNotFitAreLeftOutWhole) {
  const std::string a(100, 'a'), b(100, 'b'), c(100, 'c');
  OneMachine m("X,256,1,1,1,1,1,2\r\n" + a + ",1,2,2\r\n" + b + ",1,2,2\r\n" + c + ",1,2,2\r\nZ,1,2,2\r\n");
  ASSERT_NE(m.head, nullptr);
  // The separator と takes 2 bytes, so a and b make 202 bytes and c would bring the text to 304,
  // past the 255 that fit. Z would fit with 205, but once a name has been left out the later ones
  // are not added either.
  EXPECT_EQ(std::string(m.head->roleNames), a + sj<"と"> + b);  // c and the later Z stay out
  // Four lines, each adding 1/2.
  EXPECT_EQ(m.head->roleRateA[0], 2.0);                    // but every line counts in the rates
  // The longest name a line can hold (249 bytes and ",1,2,2") always fits; after it a
  // name of 4 bytes fills roleNames to 255 bytes exactly, one of 5 does not fit.
  const std::string longest(249, 'n');
  // 249 bytes of name, 2 of separator and 4 of WXYZ make 255. VWXYZ below would make 256, and then
  // the separator is left out along with the name.
  OneMachine exact("X,256,1,1,1,1,1,2\r\n" + longest + ",1,2,2\r\nWXYZ,1,2,2\r\n");
  ASSERT_NE(exact.head, nullptr);
  EXPECT_EQ(std::string(exact.head->roleNames), longest + sj<"とWXYZ">);
  OneMachine over("X,256,1,1,1,1,1,2\r\n" + longest + ",1,2,2\r\nVWXYZ,1,2,2\r\n");
  ASSERT_NE(over.head, nullptr);
  EXPECT_EQ(std::string(over.head->roleNames), longest);
}

TEST(ParsePresets, RefusalsAndAllocationFailuresLeaveNothing) {
  const std::string file = CrLf({"A,256,1,2,3,4,5,6", "B,256,1,2,3,4,5,6"});
  {
    // Each machine has five entries, for settings 2 to 6. A's five and B's first two fill the
    // seven places.
    MemorySelector sel(7);  // the second machine's third entry is refused
    EXPECT_EQ(Parse(file, "", &sel).error, kTooMany);
    EXPECT_EQ(sel.Count(), 0);
  }
  {
    // A's five entries fill the selector exactly, so the refusal comes with B's first entry. The
    // error must still be reported there, after the last line has been read.
    MemorySelector sel(5);  // the last machine of the file is entered at the end
    Outcome out = Parse(file, "", &sel);
    EXPECT_EQ(out.error, kTooMany);
    EXPECT_TRUE(out.machines.empty());
  }
  {
    MemorySelector sel;
    // There is room for the texts here, but not for all their data pointers; the loader has to
    // treat a refused pointer like a refused entry.
    sel.SetItemDataLimit(3);
    EXPECT_EQ(Parse(file, "", &sel).error, kTooMany);
    EXPECT_EQ(sel.Count(), 0);
  }
  // The budget is the number of allocations that may succeed. The file needs 12, so 0 fails at the
  // first machine and 11 at the very last choice; the values between stop with part of the result
  // already built, which must be released.
  for (long long limit : {0LL, 1LL, 2LL, 6LL, 7LL, 11LL}) {
    MemorySelector sel;
    Outcome out = Parse(file, "", &sel, limit);
    EXPECT_EQ(out.error, kNoMemory) << limit;
    EXPECT_TRUE(out.machines.empty()) << limit;
    EXPECT_EQ(sel.Count(), 0) << limit;
  }
  EXPECT_EQ(Parse(file, "", nullptr, 12).error, "");  // 2 machines and 10 choices: just enough
}

// ---------------------------------------------------------------------------------------
// LoadPresets and FreePresets on files

class PresetFile : public ::testing::Test {
 protected:
  // Binary mode keeps Windows from changing the line ends and the Ctrl-Z tests' bytes. The stream
  // is closed before it is checked, so that an error in writing out the last buffered bytes is
  // noticed too.
  fs::path Write(const std::string& bytes) {
    fs::path p = dir_.path() / "preset.dat";
    std::ofstream out(p, std::ios::binary);
    out << bytes;
    out.close();
    EXPECT_TRUE(out) << "could not write " << p;
    return p;
  }
  // The test framework builds a new fixture object for each test, so every test has a ScratchDir
  // object of its own.
  testsupport::ScratchDir dir_{"reelbo-presets"};
};

TEST_F(PresetFile, MissingFileTouchesNothing) {
  presets::PresetStore store;
  MemorySelector sel;
  sel.AddSorted("left alone");
  sel.Select(0);
  // The missing file must be reported before the selector is cleared, so the old entry and its
  // selection survive.
  EXPECT_STREQ(presets::LoadPresets(store, sel, dir_.path() / "preset.dat", ""), kNotFound);
  EXPECT_EQ(sel.Count(), 1);
  EXPECT_EQ(sel.Selected(), 0);
}

TEST_F(PresetFile, LoadThenFree) {
  fs::path p = Write(CrLf({"X,256,97,97,98,98,100,100"}));
  presets::PresetStore store;
  MemorySelector sel;
  presets::FreePresets(store, sel);  // harmless on an empty list and selector
  ASSERT_EQ(presets::LoadPresets(store, sel, p, sj<"X設定5">), nullptr);
  ASSERT_EQ(sel.Count(), 2);
  EXPECT_EQ(sel.ItemText(sel.Selected()), sj<"X設定5">);
  // The choice points into the store's own list, so an entry is usable only until FreePresets
  // releases that list.
  EXPECT_EQ(sel.ItemData(sel.Selected())->machine, store.machines);
  ASSERT_NE(store.machines, nullptr);
  EXPECT_EQ(store.machines->addValue, 256);
  // A second load without FreePresets releases what the first one left.
  ASSERT_EQ(presets::LoadPresets(store, sel, p, nullptr), nullptr);
  EXPECT_EQ(sel.Count(), 2);
  EXPECT_EQ(sel.Selected(), 0);
  presets::FreePresets(store, sel);
  EXPECT_EQ(sel.Count(), 0);
  EXPECT_EQ(store.machines, nullptr);
  // Releasing twice in a row must do no harm, so the first call has to leave the store and the
  // selector empty.
  presets::FreePresets(store, sel);

  EXPECT_STREQ(presets::LoadPresets(store, sel, Write("X,1\r\n"), ""), kDamaged);
  EXPECT_EQ(sel.Count(), 0);
  EXPECT_EQ(store.machines, nullptr);
  presets::FreePresets(store, sel);
}

// A preset file is read up to 64 MiB; a larger one, or an endless device, is refused as
// too much preset data.
TEST_F(PresetFile, FilesBeyondSixtyFourMebibytesAreTooMany) {
  const std::string machine = CrLf({"X,256,97,97,98,98,100,100"});
  const size_t limit = size_t{64} * 1024 * 1024;
  // Exactly 64 MiB is still accepted and one byte more is refused, which pins the limit from both
  // sides.
  for (size_t size : {limit, limit + 1}) {
    // After a Ctrl-Z the file's bytes are read, not parsed.
    std::string file = machine + "\x1A" + std::string(size - machine.size() - 1, 'x');
    ASSERT_EQ(file.size(), size);
    const fs::path p = Write(file);
    file = {};
    presets::PresetStore store;
    MemorySelector sel;
    const char* error = presets::LoadPresets(store, sel, p, "");
    // EXPECT_STREQ accepts null pointers and treats null as equal only to null, so one line covers
    // both success and refusal.
    EXPECT_STREQ(error, size == limit ? nullptr : kTooMany) << size;
    EXPECT_EQ(sel.Count(), size == limit ? 2 : 0) << size;
    presets::FreePresets(store, sel);
  }
#ifndef _WIN32
  // The device never reports an end, so the loader must count the bytes it reads and stop by
  // itself. Reading until the end of the file would not return.
  if (fs::is_character_file("/dev/zero")) {
    presets::PresetStore store;
    MemorySelector sel;
    EXPECT_STREQ(presets::LoadPresets(store, sel, "/dev/zero", ""), kTooMany);
  }
#endif
}

TEST_F(PresetFile, StoresKeepTheirOwnMachines) {
  fs::path first = dir_.path() / "first.dat", second = dir_.path() / "second.dat";
  // The temporary streams close at the end of their statements, so both files are complete before
  // they are loaded.
  std::ofstream(first, std::ios::binary) << CrLf({"A,256,1,1,1,1,1,2"});
  std::ofstream(second, std::ios::binary) << CrLf({"B,300,1,1,1,1,1,2"});
  presets::PresetStore storeA, storeB;
  MemorySelector selA, selB;
  ASSERT_EQ(presets::LoadPresets(storeA, selA, first, ""), nullptr);
  ASSERT_EQ(presets::LoadPresets(storeB, selB, second, ""), nullptr);
  // Loading and releasing one store leaves the other's machines alive and unchanged.
  presets::FreePresets(storeB, selB);
  // storeB was loaded last and released first; a machine list shared between stores would leave
  // A's entry pointing at freed or replaced data.
  ASSERT_EQ(selA.Count(), 1);
  EXPECT_EQ(selA.ItemText(0), sj<"A設定6">);
  EXPECT_STREQ(selA.ItemData(0)->machine->name, "A");
  EXPECT_EQ(selA.ItemData(0)->machine->addValue, 256);
  presets::FreePresets(storeA, selA);
}

// ---------------------------------------------------------------------------------------
// The sample preset.dat shipped with the programs

fs::path SampleDir() { return fs::path(__FILE__).parent_path().parent_path().parent_path() / "data"; }

// Ties the shipped file to the parser and to its readable source. Changing the sample means
// updating the expected lines here as well as both data files.
TEST(SamplePresets, ParsesWithTheExpectedEntries) {
  std::string bytes;
  {
    std::ifstream in(SampleDir() / "preset.dat", std::ios::binary);
    ASSERT_TRUE(in) << SampleDir();
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The first LF must be the one of the first CR LF. A file without line ends fails too, since
  // npos + 1 wraps to 0 and does not equal npos. Later line ends are covered by the byte
  // comparison at the end.
  EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1) << "CR LF line ends";
  Outcome out = Parse(bytes, sj<"サンプル機B設定5">);
  EXPECT_EQ(out.error, "");
  EXPECT_EQ(out.machines, (Lines{sj<"サンプル機A|0|256|97,98,99,100,101,102">, sj<"サンプル機B|1|256|95,95,97,97,100,100">,
                                 sj<"サンプル機C|0|240|80,80,80,83,83,86">, sj<"サンプル機D|0|256|96,97,98,98,99,100">}));
  // For サンプル機C the values 80,80,80,83,83,86 start new runs at settings 4 and 6, hence its two
  // entries. サンプル機B has its runs at 3 and 5.
  EXPECT_EQ(out.entries,
            (Lines{sj<"サンプル機A設定2|2|サンプル機A">, sj<"サンプル機A設定3|3|サンプル機A">, sj<"サンプル機A設定4|4|サンプル機A">,
                   sj<"サンプル機A設定5|5|サンプル機A">, sj<"サンプル機A設定6|6|サンプル機A">, sj<"サンプル機B設定3|3|サンプル機B">,
                   sj<"サンプル機B設定5|5|サンプル機B">, sj<"サンプル機C設定4|4|サンプル機C">, sj<"サンプル機C設定6|6|サンプル機C">,
                   sj<"サンプル機D設定2|2|サンプル機D">, sj<"サンプル機D設定3|3|サンプル機D">, sj<"サンプル機D設定5|5|サンプル機D">,
                   sj<"サンプル機D設定6|6|サンプル機D">}));
  EXPECT_EQ(out.selected, sj<"サンプル機B設定5">);

  OneMachine sample(bytes);
  ASSERT_NE(sample.head, nullptr);
  EXPECT_STREQ(sample.head->roleNames, sj<"ベルとリプレイ">);
  // Compared exactly, so the expected sum is written as the same divisions, added in file order;
  // another order or a rounded constant could differ in the last bit.
  EXPECT_EQ(sample.head->roleRateA[0], 1 / 4.0 + 1 / 7.3);
  EXPECT_EQ(sample.head->roleRateB[5], 1 / 3.2 + 1 / 6.9);
  EXPECT_STREQ(sample.head->next->roleNames, sj<"チェリー">);
  EXPECT_EQ(sample.head->next->roleRateB[5], 1 / 5.2);
  EXPECT_STREQ(sample.head->next->next->next->roleNames, "");

  // The committed bytes are the UTF-8 source beside them, converted.
  std::ifstream src(SampleDir() / "preset.utf8.txt", std::ios::binary);
  // If the source cannot be opened, utf8 stays empty and the test fails below, because the sample
  // is not empty.
  std::string utf8((std::istreambuf_iterator<char>(src)), {}), withCrLf, converted;
  // Each LF becomes CR LF, so the source must be kept with plain LF ends. A CR already in it would
  // be doubled and the comparison would fail.
  for (char c : utf8) withCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ASSERT_TRUE(platform::Utf8ToCp932(withCrLf, converted));
  EXPECT_EQ(converted, bytes);
}

}  // namespace
