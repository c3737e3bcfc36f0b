// The order the loader gives the entries, against the one the selector had when every
// entry was inserted at its sorted place one by one, and the saved entry found by its
// characters whichever of two CP932 codes spells one of them.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/text.h"
#include "presets/memory_selector.h"
#include "presets/presets.h"
#include "support/golden.h"

namespace {

using presets::MemorySelector;

// One machine line: its name, and subtract values whose runs give the entries (values
// 1,2,3,4,5,6 give settings 2..6; 1,1,1,1,1,2 gives setting 6 alone).
struct Machine {
  std::string name;
  const char* values;
};

std::string File(const std::vector<Machine>& machines) {
  std::string file;
  for (const Machine& m : machines) file += m.name + ",256," + m.values + "\r\n";
  return file;
}

// "text|machine number|setting" for every entry in the selector's order.
std::vector<std::string> Loaded(const std::string& file, const std::vector<Machine>& machines) {
  MemorySelector sel;
  presets::PresetMachine* head = nullptr;
  EXPECT_EQ(presets::ParsePresets(file, sel, "", head), nullptr);
  std::vector<const presets::PresetMachine*> order;
  for (const presets::PresetMachine* m = head; m != nullptr; m = m->next) order.push_back(m);
  EXPECT_EQ(order.size(), machines.size());
  std::vector<std::string> out;
  for (int i = 0; i < sel.Count(); ++i) {
    const presets::PresetChoice* c = sel.ItemData(i);
    size_t number = 0;
    while (number < order.size() && order[number] != c->machine) ++number;
    out.push_back(sel.ItemText(i) + "|" + std::to_string(number) + "|" + std::to_string(c->setting));
  }
  for (int i = 0; i < sel.Count(); ++i) delete sel.ItemData(i);
  presets::FreeMachines(head);
  return out;
}

// The order of inserting every entry, in file order, after all entries that compare at
// or before it: what the list was when each entry went in on its own.
std::vector<std::string> InsertedOneByOne(const std::vector<Machine>& machines) {
  struct Entry {
    std::string text, line;
  };
  std::vector<Entry> list;
  for (size_t n = 0; n < machines.size(); ++n) {
    int values[6];
    std::sscanf(machines[n].values, "%d,%d,%d,%d,%d,%d", &values[0], &values[1], &values[2], &values[3], &values[4],
                &values[5]);
    int runStart = 0;
    for (int k = 1; k < 6; ++k) {
      if (values[k] == values[runStart]) continue;
      runStart = k;
      const std::string text = machines[n].name + sj<"設定"> + std::to_string(k + 1);
      size_t at = 0;
      while (at < list.size() && presets::CompareEntryTexts(list[at].text, text) <= 0) ++at;
      list.insert(list.begin() + static_cast<std::ptrdiff_t>(at),
                  {text, text + "|" + std::to_string(n) + "|" + std::to_string(k + 1)});
    }
  }
  std::vector<std::string> out;
  for (const Entry& e : list) out.push_back(e.line);
  return out;
}

TEST(EntryOrder, SortingOnceGivesTheOrderOfInsertingOneByOne) {
  const char* all = "1,2,3,4,5,6";
  const char* six = "1,1,1,1,1,2";
  struct Case {
    const char* name;
    std::vector<Machine> machines;
  };
  std::vector<Case> cases = {
      {"letters that differ in case only keep file order",
       {{"same", all}, {"SAME", six}, {"Same", all}, {"b", six}, {"B", six}, {"a", all}}},
      {"one name shared by many machines",
       {{"X", all}, {"X", six}, {"X", "1,1,2,2,3,3"}, {"X", all}, {"X", six}}},
      {"trail bytes that look like ASCII letters are not folded: ア 0x8341, ャ 0x8361",
       {{sj<"ャ">, six}, {sj<"ア">, six}, {sj<"ャ">, all}, {"a", six}, {"A", six}}},
      {"half-width kana, a lone lead byte and two-byte characters",
       {{sj<"ｱ">, six}, {"\x83", six}, {sj<"ア">, six}, {"\x83" "A", six}, {sj<"亜">, six}, {"~", six}}},
      {"a name that is the start of another, and names ending in digits",
       {{"Ab", six}, {"A", all}, {"A1", six}, {"AB", six}, {sj<"A設定">, six}, {"a", all}}},
      {"reverse order", {{"e", six}, {"d", all}, {"c", six}, {"b", all}, {"a", six}}},
  };
  // And a larger shuffle with many equal texts, from a fixed seed.
  std::mt19937 random(7);
  Case shuffled{"shuffled, with repeats", {}};
  const char* names[] = {"k", "K", "m", sj<"ソ">, sj<"表">, "kk", "Kk"};
  const char* values[] = {all, six, "1,1,2,2,3,3", "5,4,3,2,1,0"};
  for (int i = 0; i < 300; ++i) shuffled.machines.push_back({names[random() % 7], values[random() % 4]});
  cases.push_back(shuffled);

  for (const Case& c : cases) {
    EXPECT_EQ(Loaded(File(c.machines), c.machines), InsertedOneByOne(c.machines)) << c.name;
  }
  // The first case spelled out, so the order itself is pinned down and not only its
  // agreement with the insertion above.
  EXPECT_EQ(Loaded(File(cases[0].machines), cases[0].machines),
            (std::vector<std::string>{sj<"a設定2|5|2">, sj<"a設定3|5|3">, sj<"a設定4|5|4">, sj<"a設定5|5|5">,
                                      sj<"a設定6|5|6">, sj<"b設定6|3|6">, sj<"B設定6|4|6">, sj<"same設定2|0|2">,
                                      sj<"Same設定2|2|2">, sj<"same設定3|0|3">, sj<"Same設定3|2|3">,
                                      sj<"same設定4|0|4">, sj<"Same設定4|2|4">, sj<"same設定5|0|5">,
                                      sj<"Same設定5|2|5">, sj<"same設定6|0|6">, sj<"SAME設定6|1|6">,
                                      sj<"Same設定6|2|6">}));
}

// The two-byte codes whose character CP932 also has under another code, as Python's own
// cp932 codec lists them (tests/data/cp932/make_two_codes.py).
struct TwoCodes {
  std::string code, other;
};

std::vector<TwoCodes> ReadTwoCodes() {
  std::vector<TwoCodes> out;
  auto bytes = [](const std::string& hex) {
    const unsigned long v = std::stoul(hex, nullptr, 16);
    return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)};
  };
  for (const std::vector<std::string>& row : testsupport::ReadTableRows("cp932/two_codes.txt")) {
    if (row.size() >= 2) out.push_back({bytes(row[0]), bytes(row[1])});
  }
  return out;
}

TEST(SameEntryText, EveryCharacterOfTwoCodesMatchesUnderEither) {
  const std::vector<TwoCodes> codes = ReadTwoCodes();
  ASSERT_EQ(codes.size(), 398u);
  for (const TwoCodes& c : codes) {
    const std::string a = "S" + c.code + sj<"設定2">, b = "S" + c.other + sj<"設定2">;
    EXPECT_TRUE(presets::SameEntryText(a, b)) << platform::Cp932ToUtf8(a);
    EXPECT_TRUE(presets::SameEntryText(b, a)) << platform::Cp932ToUtf8(a);
    EXPECT_FALSE(presets::SameEntryText(a, "S" + c.code + sj<"設定3">));
    EXPECT_FALSE(presets::SameEntryText(a, "T" + c.other + sj<"設定2">));
  }
  // Other characters, and bytes that are no character, match only themselves.
  EXPECT_FALSE(presets::SameEntryText(sj<"ア">, sj<"イ">));
  EXPECT_FALSE(presets::SameEntryText("\x85\x40", "\x85\x41"));  // codes without a character
  EXPECT_TRUE(presets::SameEntryText("\x85\x40", "\x85\x40"));
  EXPECT_FALSE(presets::SameEntryText("a", "A"));
  EXPECT_FALSE(presets::SameEntryText(sj<"纊">, std::string(sj<"纊">) + "x"));
}

// An entry whose name holds such a character is found again after its text went through
// UTF-8 and back (the command line's szPreset, a UTF-8 INI file, the page), in a file with
// every one of them, whichever of its codes the file uses.
TEST(SameEntryText, TheSavedEntryIsSelectedAfterAUtf8RoundTrip) {
  const std::vector<TwoCodes> codes = ReadTwoCodes();
  std::vector<Machine> machines = {{"A", "1,1,1,1,1,2"}};
  for (const TwoCodes& c : codes) machines.push_back({"S" + c.code, "1,2,2,2,2,2"});
  const std::string file = File(machines);
  size_t wrong = 0;
  for (const TwoCodes& c : codes) {
    const std::string entry = "S" + c.code + sj<"設定2">;
    std::string saved;
    ASSERT_TRUE(platform::Utf8ToCp932(platform::Cp932ToUtf8(entry), saved));
    // The file may spell the character twice (∵ as 0x879A and 0xFA5B): the saved text is
    // then the entry of the later spelling, as for any two entries of one text.
    std::string expected;
    for (const TwoCodes& d : codes) {
      if (d.other == c.other) expected = "S" + d.code + sj<"設定2">;
    }
    MemorySelector sel;
    presets::PresetMachine* head = nullptr;
    ASSERT_EQ(presets::ParsePresets(file, sel, saved.c_str(), head), nullptr);
    const std::string selected = sel.ItemText(sel.Selected());
    for (int i = 0; i < sel.Count(); ++i) delete sel.ItemData(i);
    presets::FreeMachines(head);
    if (selected != expected) {
      ADD_FAILURE() << "saved as " << platform::Cp932ToUtf8(saved) << ": selected "
                    << platform::Cp932ToUtf8(selected);
      if (++wrong > 5) break;
    }
  }
}

}  // namespace
