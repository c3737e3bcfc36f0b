// The order of the preset selector's entries: the real sorted drop-down list orders them
// as the system sorts texts in a locale (letter case, width and kana type aside at first,
// kanji by the locale's own order); the command line's and the page's selector by their
// Shift-JIS bytes, ASCII letters without regard to case. Names of full-width letters,
// half-width kana and kanji tell the two apart.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "presets/memory_selector.h"
#include "support/golden.h"
#include "win32/dialog_host_win32.h"

namespace {

// In an order that is none of the sorted ones.
const char* const kNames[] = {
    sj<"北斗設定2">, sj<"ｱﾗｼﾞﾝ設定2">, sj<"獣王設定2">,   sj<"abd設定2">,  sj<"イチロー設定2">, sj<"ＡＢＥ設定2">,
    sj<"吉宗設定2">, sj<"あおい設定2">, sj<"1号機設定2">, sj<"押忍設定2">, sj<"ＡＢＣ設定2">,
};

// The entries after adding kNames, one a line (a failure shows them converted to UTF-8).
std::string Sorted(presets::PresetSelector& list) {
  for (const char* name : kNames) EXPECT_GE(list.AddSorted(name), 0);
  std::string lines;
  for (int i = 0; i < list.Count(); ++i) lines += list.ItemText(i) + "\n";
  return lines;
}

std::string Lines(const std::vector<std::string>& texts) {
  std::string lines;
  for (const std::string& text : texts) lines += text + "\n";
  return lines;
}

// The template's selector: a sorted drop-down list, here on its own.
class RealComboBox : public ::testing::Test {
 protected:
  void SetUp() override {
    combo_ = CreateWindowExW(0, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_POPUP, 0, 0,
                             200, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(combo_, nullptr);
    list_.Attach(combo_);
  }
  void TearDown() override { DestroyWindow(combo_); }
  // The locale the list sorts in; a new list takes the user's.
  void SortIn(LCID locale) { ASSERT_NE(SendMessageW(combo_, CB_SETLOCALE, locale, 0), CB_ERR); }

  HWND combo_ = nullptr;
  win32::ComboPresetList list_;
};

TEST_F(RealComboBox, SortsInAJapaneseLocaleDigitsLettersKanaThenKanjiInJisOrder) {
  SortIn(MAKELCID(MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN), SORT_DEFAULT));
  std::vector<std::string> expected = {
      sj<"1号機設定2">,   sj<"ＡＢＣ設定2">, sj<"abd設定2">, sj<"ＡＢＥ設定2">, sj<"あおい設定2">, sj<"ｱﾗｼﾞﾝ設定2">,
      sj<"イチロー設定2">, sj<"押忍設定2">,   sj<"吉宗設定2">, sj<"獣王設定2">,   sj<"北斗設定2">,
  };
  EXPECT_SAME_TEXT(Sorted(list_), Lines(expected));
}

TEST_F(RealComboBox, SortsKanjiInTheOrderOfTheLocale) {
  // In US English the kanji come in the order of their Unicode code points.
  SortIn(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT));
  std::vector<std::string> expected = {
      sj<"1号機設定2">,   sj<"ＡＢＣ設定2">, sj<"abd設定2">, sj<"ＡＢＥ設定2">, sj<"あおい設定2">, sj<"ｱﾗｼﾞﾝ設定2">,
      sj<"イチロー設定2">, sj<"北斗設定2">,   sj<"吉宗設定2">, sj<"押忍設定2">,   sj<"獣王設定2">,
  };
  EXPECT_SAME_TEXT(Sorted(list_), Lines(expected));
}

TEST(MemorySelectorOrder, SortsByShiftJisBytesWithAsciiCaseFolded) {
  presets::MemorySelector list;
  std::vector<std::string> expected = {
      sj<"1号機設定2">, sj<"abd設定2">, sj<"ＡＢＣ設定2">, sj<"ＡＢＥ設定2">, sj<"あおい設定2">, sj<"イチロー設定2">,
      sj<"押忍設定2">,  sj<"吉宗設定2">, sj<"獣王設定2">,   sj<"北斗設定2">,   sj<"ｱﾗｼﾞﾝ設定2">,
  };
  EXPECT_SAME_TEXT(Sorted(list), Lines(expected));
}

}  // namespace
