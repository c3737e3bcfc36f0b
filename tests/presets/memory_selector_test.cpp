/*
 * Checks a sorted list of texts that each carry a data pointer: where AddSorted puts a text, how
 * the selection keeps to its entry when the list shifts, and what is refused. AddSorted returns
 * the new position, or -1 when the list is full, and that position is what SetItemData takes.
 */
#include "presets/memory_selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"

namespace {

using presets::MemorySelector;
using presets::PresetChoice;

std::vector<std::string> Texts(const MemorySelector& sel) {
  std::vector<std::string> out;
  for (int i = 0; i < sel.Count(); ++i) out.push_back(sel.ItemText(i));
  return out;
}

TEST(MemorySelector, SortsWithoutRegardToCaseAndKeepsEqualTextsInOrder) {
  MemorySelector sel;
  PresetChoice first, second;
  // "a" goes in before "A" and "b" before "B", so each pair that differs in case alone must come
  // out in that order.
  for (const char* t : {"b", "C", "a", "B", sj<"ソ">, "A"}) ASSERT_GE(sel.AddSorted(t), 0);
  EXPECT_EQ(Texts(sel), (std::vector<std::string>{"a", "A", "b", "B", "C", sj<"ソ">}));
  sel.Reset();
  int p1 = sel.AddSorted("Same");
  ASSERT_TRUE(sel.SetItemData(p1, &first));
  int p2 = sel.AddSorted("SAME");
  EXPECT_EQ(p2, 1);
  ASSERT_TRUE(sel.SetItemData(p2, &second));
  EXPECT_EQ(sel.ItemData(0), &first);
  EXPECT_EQ(sel.ItemData(1), &second);
}

TEST(MemorySelector, SelectionFollowsItsEntry) {
  MemorySelector sel;
  sel.AddSorted("m");
  sel.Select(0);
  EXPECT_EQ(sel.AddSorted("a"), 0);  // before the selected one
  EXPECT_EQ(sel.ItemText(sel.Selected()), "m");
  EXPECT_EQ(sel.AddSorted("z"), 2);  // after it
  EXPECT_EQ(sel.ItemText(sel.Selected()), "m");
  // An index outside the list clears the selection instead of leaving "m" selected.
  sel.Select(7);
  EXPECT_EQ(sel.Selected(), -1);
  EXPECT_EQ(sel.ItemData(7), nullptr);
  EXPECT_EQ(sel.ItemText(-1), "");
  EXPECT_FALSE(sel.SetItemData(3, nullptr));
  sel.Reset();
  EXPECT_EQ(sel.Count(), 0);
  EXPECT_EQ(sel.Selected(), -1);
}

TEST(MemorySelector, RefusesBeyondItsLimits) {
  MemorySelector sel(2);
  EXPECT_GE(sel.AddSorted("a"), 0);
  EXPECT_GE(sel.AddSorted("b"), 0);
  EXPECT_EQ(sel.AddSorted("c"), -1);
  EXPECT_EQ(sel.Count(), 2);
  PresetChoice c;
  // The data limit is separate from the entry limit: "b" stays listed, but its pointer is refused
  // and remains null.
  sel.SetItemDataLimit(1);
  EXPECT_TRUE(sel.SetItemData(0, &c));
  EXPECT_FALSE(sel.SetItemData(1, &c));
  EXPECT_EQ(sel.ItemData(1), nullptr);
}

}  // namespace
