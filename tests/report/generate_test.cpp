// The shared generation step: from settings (and a preset entry) to a report or a code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "report/generate.h"
#include "support/golden.h"

namespace {

std::string Generate(const settings::Settings& s, const report::PresetSelection& sel, int& code) {
  report::Generation made = report::GenerateReport(s, sel);
  code = made.code;
  // A message exactly when there is no report.
  EXPECT_EQ(made.message == nullptr, made.text != nullptr);
  return made.text ? std::string(made.text.get()) : std::string();
}

// The message is the one the dialog shows and the command line prints for each failure.
TEST(Generate, EachFailureComesWithItsFixedMessage) {
  settings::Settings badValues;
  badValues.uHigh = badValues.uLow;
  settings::Settings noReset;
  noReset.bSlogai = 1;
  noReset.bNoReset = 1;
  settings::Settings noSelection;
  noSelection.bPreset = 1;
  const struct {
    const char* name;
    const settings::Settings& s;
    int code;
    const char* message;
  } cases[] = {
      {"equal subtract values", badValues, -1, sj<"減算値が異常です。">},
      {"Slogai with a no-reset machine", noReset, -4, sj<"ノーリセット機の判別は不可能です。">},
      {"preset input with nothing selected", noSelection, -1, sj<"減算値が異常です。">},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    report::Generation made = report::GenerateReport(c.s, {});
    EXPECT_FALSE(made.text);
    EXPECT_EQ(made.code, c.code);
    ASSERT_NE(made.message, nullptr);
    EXPECT_SAME_TEXT(made.message, c.message);
  }
}

TEST(Generate, SlogaiWithANoResetMachineIsAlwaysTheNoResetError) {
  settings::Settings s;
  s.bSlogai = 1;
  s.bNoReset = 1;
  int code;
  EXPECT_EQ(Generate(s, {}, code), "");
  EXPECT_EQ(code, engine::kErrorNoReset);
  s.uHigh = s.uLow;  // invalid values too: still the no-reset message
  Generate(s, {}, code);
  EXPECT_EQ(code, engine::kErrorNoReset);
  EXPECT_SAME_TEXT(engine::ErrorMessage(code), sj<"ノーリセット機の判別は不可能です。">);
}

TEST(Generate, ManualSlogaiReport) {
  settings::Settings s;
  s.bSlogai = 1;
  s.uMax = 7;
  int code;
  EXPECT_SAME_TEXT(Generate(s, {}, code),
                   testsupport::CrLfLines({sj<"[加算値256／高設定減算値100／低設定減算値97での高設定判別]">, sj<"●判別P">,
                                           sj<"BIG終了後P回消化した時点でOUT枚の払い出しがあれば次のプレイが判別P">,
                                           sj<"●判別表">, " P  : OUT", "  5 :   7", "  6 :   8"}));
  EXPECT_EQ(code, 0);
}

TEST(Generate, PresetInputWithoutSelectionIsABadSubtractValue) {
  settings::Settings s;
  s.bPreset = 1;
  int code;
  EXPECT_EQ(Generate(s, {}, code), "");
  EXPECT_EQ(code, engine::kErrorBadSubtract);
}

TEST(Generate, PresetEntryGivesMachineValuesAndTitle) {
  presets::PresetMachine m;
  std::strcpy(m.name, "X");
  m.addValue = 256;
  const int values[6] = {96, 96, 98, 98, 100, 100};
  for (int k = 0; k < 6; ++k) m.subtractValues[k] = values[k];
  std::strcpy(m.roleNames, sj<"ベル">);
  m.roleRateA[5] = 0.25;
  m.roleRateB[5] = 0.40;
  presets::PresetChoice choice{&m, 6};
  settings::Settings s;
  s.bSlogai = 1;
  s.bPreset = 1;
  s.uMax = 6;
  s.uAdd = 1;  // manual values are not used while the preset input is chosen
  int code;
  std::string text = Generate(s, {&choice, sj<"X設定6">}, code);
  EXPECT_EQ(code, 0);
  EXPECT_SAME_TEXT(text, testsupport::CrLfLines({sj<"[X設定6判別]">, sj<"●判別P">,
                                                 sj<"BIG終了後P回消化した時点でOUT枚の払い出しがあれば次のプレイが判別P">,
                                                 sj<"●判別子役出現率">, sj<"40%以上なら合格">, sj<"25%以下なら不合格">,
                                                 sj<"※最低30回の試行を行う事">, sj<"●判別子役">, sj<"ベル">, sj<"●判別表">,
                                                 " P  : OUT", "  5 :   7"}));
  // The no-reset mark of the machine, not the manual check box, decides.
  m.noReset = 1;
  Generate(s, {&choice, sj<"X設定6">}, code);
  EXPECT_EQ(code, engine::kErrorNoReset);
}

TEST(Generate, OverlongEntryTextIsCutAtAWholeCharacter) {
  presets::PresetMachine m;
  m.addValue = 256;
  m.subtractValues[0] = 97;
  m.subtractValues[1] = 100;
  presets::PresetChoice choice{&m, 2};
  std::string text;
  for (int i = 0; i < 130; ++i) text += sj<"機">;  // 260 bytes
  engine::JudgeContext ctx;
  settings::Settings s;
  s.bPreset = 1;
  ASSERT_TRUE(report::FillJudgeContext(s, {&choice, text.c_str()}, ctx));
  std::string title = ctx.title;
  EXPECT_EQ(title.size(), 250u + 4u);  // 125 whole characters, then "判別"
  EXPECT_EQ(title.substr(title.size() - 4), sj<"判別">);
}

}  // namespace

// The summary line of a report, read off the report's own text for each case (its first
// 判別P line, its first table row).
TEST(Generate, SummaryIsTheFirstResultOfTheReport) {
  auto with = [](auto change) {
    settings::Settings s;
    change(s);
    return s;
  };
  const struct {
    const char* name;
    settings::Settings s;
    const char* summary;
  } cases[] = {
      // "24P目以降でCR表示が30の時" in the drop procedure.
      {"Slomaga defaults", with([](settings::Settings&) {}), sj<"判別P 24P目・CR30">},
      {"Slomaga both procedures", with([](settings::Settings& s) { s.bResetOO = 0; }), sj<"判別P 24P目・CR30">},
      {"Slomaga no-reset machine", with([](settings::Settings& s) { s.bNoReset = 1; }),
       sj<"SS判別（リミットCRの移行ペースを見る）">},
      // "  5 :   7" first.
      {"Slogai defaults", with([](settings::Settings& s) { s.bSlogai = 1; }), sj<"判別表 5P : OUT 7">},
      // "  6 :   8" after "※偶数払い出しのみ".
      {"Slogai even only", with([](settings::Settings& s) { s.bSlogai = 1, s.bEven = 1, s.uLow = 90; }),
       sj<"判別表 6P : OUT 8">},
      // "  0 :   1-  2": several payouts as a range, listed or not.
      {"Slogai range", with([](settings::Settings& s) { s.bSlogai = 1, s.uAdd = 100, s.uLow = 10; }),
       sj<"判別表 0P : OUT 1-2">},
      {"Slogai listed", with([](settings::Settings& s) { s.bSlogai = 1, s.bScope = 0, s.uAdd = 100, s.uLow = 10; }),
       sj<"判別表 0P : OUT 1-2">},
      // Three plays give no row.
      {"Slogai without rows", with([](settings::Settings& s) { s.bSlogai = 1, s.uMax = 3; }),
       sj<"判別表に行がありません">},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    report::Generation made = report::GenerateReport(c.s, {});
    ASSERT_TRUE(made.text);
    EXPECT_SAME_TEXT(made.summary, c.summary);
  }
  settings::Settings bad;
  bad.uHigh = bad.uLow;
  EXPECT_EQ(report::GenerateReport(bad, {}).summary, "");
}
