// Whole runs of the dialog with the INI file and preset.dat on disk: start, use, close,
// start again.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "platform/cp932.h"
#include "presets/presets.h"
#include "report/generate.h"
#include "settings/settings.h"
#include "support/golden.h"
#include "ui/control_ids.h"
#include "ui/dialog.h"

namespace {

using testui::DialogFixture;

// The tests pick entries named after a machine plus a setting, such as テスト機設定6 from the first
// machine line. The NR at the end of the last machine's name is absent from its entry, ノーリ機設定2,
// which NoResetPresetIsRefusedBySlogaiOnly uses.
constexpr const char* kPresets =
    sj<"; テスト用\n"
       "テスト機,256,97,98,99,100,101,102\n"
       "ベル,1,4,3.2\n"
       "ノーリ機NR,256,95,96,97,98,99,100\n">;

// Reads the settings again, so the checks see what closing wrote and not what a host still holds
// in its record.
settings::Settings LoadedSettings() {
  settings::Settings s;
  settings::LoadSettings(s);
  return s;
}

class Session : public DialogFixture {};

TEST_F(Session, ChangesSurviveClosingAndTheNextStartShowsTheSameReport) {
  WritePresets(kPresets);
  ASSERT_FALSE(std::filesystem::exists(IniPath()));
  host.Start();
  ASSERT_FALSE(host.ended());
  host.Type(IDC_CR, "25");
  ASSERT_TRUE(host.Click(IDC_SLOGAI));
  ASSERT_TRUE(host.Click(IDC_PRESET));
  ASSERT_TRUE(host.PickPreset(sj<"テスト機設定6">));
  const std::string shown = host.Text(IDC_REPORT);
  // rfind from position 0 can match only at the start, so this tests the report's first line.
  EXPECT_EQ(shown.rfind(sj<"[テスト機設定6判別]\r\n">, 0), 0u) << shown.substr(0, 40);
  EXPECT_TRUE(host.IsEnabled(IDC_SAVE));
  EXPECT_FALSE(host.IsEnabled(IDC_ADD));
  // Moved before closing, since the position is checked in the saved settings below.
  host.MoveTo({120, 80});
  host.PressEscape();
  EXPECT_EQ(host.endCode(), ui::kEndClosed);

  settings::Settings saved = LoadedSettings();
  EXPECT_EQ(saved.uCR, 25);
  EXPECT_EQ(saved.bSlogai, 1);
  EXPECT_EQ(saved.bPreset, 1);
  EXPECT_SAME_TEXT(saved.szPreset, sj<"テスト機設定6">);
  EXPECT_EQ(saved.lPosX, 120);
  EXPECT_EQ(saved.lPosY, 80);
  EXPECT_EQ(saved.uAdd, 256);  // manual values untouched
  EXPECT_EQ(saved.uMaxBet, 11);

  // A new host has controls and a record of its own, so the earlier choices can reach it only
  // through the INI file.
  testui::MemoryHost next;
  next.Start();
  ASSERT_FALSE(next.ended());
  EXPECT_TRUE(next.IsChecked(IDC_PRESET));
  EXPECT_SAME_TEXT(next.Text(IDC_PRESET_LIST),
                   sj<"テスト機設定6">);
  EXPECT_EQ(next.Text(IDC_CR), "25");
  EXPECT_SAME_TEXT(next.Text(IDC_REPORT), shown);
  EXPECT_EQ(next.Position().x, 120);
  next.PressEscape();
}

TEST_F(Session, TwoDialogsKeepRecordsOfTheirOwn) {
  // The first dialog starts from one file; a second one starts while it is open, from a
  // changed file and without a preset file, and ends at once. The first one's record is
  // untouched by that: it still saves the values without a control it loaded, and the
  // input values its controls hold.
  WriteIni(sj<"[リール坊]\r\nuMaxLine=3\r\nnTestPlay=-5\r\n">);
  WritePresets(kPresets);
  host.Start();
  ASSERT_FALSE(host.ended());
  host.Type(IDC_ADD, "300");

  WriteIni(sj<"[リール坊]\r\nuMaxLine=7\r\nnTestPlay=9\r\nuAdd=123\r\n">);
  // Without preset.dat the second start ends itself, so Start also runs OnDestroy before it
  // returns.
  std::filesystem::remove(Dir() / "preset.dat");
  testui::MemoryHost second;
  second.Start();
  ASSERT_EQ(second.endCode(), ui::kEndPresetError);
  EXPECT_EQ(LoadedSettings().uMaxLine, 7);

  host.PressEscape();
  settings::Settings saved = LoadedSettings();
  // The second dialog's file said 7, 9 and 123; the first writes back the 3 and -5 it loaded and
  // the 300 typed into it.
  EXPECT_EQ(saved.uMaxLine, 3);
  EXPECT_EQ(saved.nTestPlay, -5);
  EXPECT_EQ(saved.uAdd, 300);
}

// A preset file that loads but yields no entry does not end the start, unlike a missing or damaged
// one; the stored bPreset=1 and preset name give way to 0 and an empty name on closing.
TEST_F(Session, PresetFileWithoutEntriesForcesManualInput) {
  WriteIni(sj<"[リール坊]\r\nbPreset=1\r\nszPreset=テスト機設定6\r\n">);
  WritePresets("; nothing but comments\n\n");
  host.Start();
  ASSERT_FALSE(host.ended());
  EXPECT_FALSE(host.IsEnabled(IDC_PRESET));
  EXPECT_FALSE(host.IsEnabled(IDC_PRESET_LIST));
  EXPECT_TRUE(host.IsChecked(IDC_MANUAL));
  EXPECT_FALSE(host.IsChecked(IDC_PRESET));
  EXPECT_TRUE(host.IsEnabled(IDC_ADD));
  // Click returns false for a disabled control and raises no notification, so manual input stays
  // chosen.
  EXPECT_FALSE(host.Click(IDC_PRESET));
  ASSERT_TRUE(host.Click(IDC_SLOGAI));  // a refresh never enables them again
  EXPECT_FALSE(host.IsEnabled(IDC_PRESET));
  EXPECT_FALSE(host.IsEnabled(IDC_PRESET_LIST));
  host.PressEscape();
  settings::Settings saved = LoadedSettings();
  EXPECT_EQ(saved.bPreset, 0);
  EXPECT_SAME_TEXT(saved.szPreset, "");
}

TEST_F(Session, NoResetPresetIsRefusedBySlogaiOnly) {
  WritePresets(kPresets);
  host.Start();
  ASSERT_TRUE(host.Click(IDC_SLOGAI));
  ASSERT_TRUE(host.Click(IDC_PRESET));
  ASSERT_TRUE(host.PickPreset(sj<"ノーリ機設定2">));
  EXPECT_SAME_TEXT(host.Text(IDC_REPORT), sj<"ノーリセット機の判別は不可能です。">);
  EXPECT_FALSE(host.IsEnabled(IDC_SAVE));
  // The manual no-reset check plays no part for a preset.
  EXPECT_FALSE(host.IsChecked(IDC_NORESET));

  // Checking this button clears IDC_SLOGAI, and the report is made anew with the same preset still
  // selected.
  ASSERT_TRUE(host.Click(IDC_SLOMAGA));
  EXPECT_NE(host.Text(IDC_REPORT), std::string(sj<"ノーリセット機の判別は不可能です。">));
  EXPECT_TRUE(host.IsEnabled(IDC_SAVE));
  EXPECT_EQ(host.Text(IDC_REPORT).rfind(sj<"[ノーリ機設定2判別]\r\n">, 0), 0u);
  host.PressEscape();
}

TEST_F(Session, MissingPresetFileEndsTheStartAndKeepsTheInputSettings) {
  WriteIni(
      sj<"[リール坊]\r\nbSlogai=1\r\nuCR=20\r\nbPreset=1\r\nszPreset=どこか設定3\r\nbNoReset=1\r\n"
         "uAdd=300\r\nuHigh=120\r\nuLow=110\r\n">);
  // SetUp emptied the directory and this test writes no preset.dat, so loading the presets fails.
  host.Start();
  EXPECT_TRUE(host.ended());
  EXPECT_EQ(host.endCode(), ui::kEndPresetError);
  EXPECT_TRUE(host.destroyed());
  EXPECT_FALSE(host.record().initialized);
  ASSERT_EQ(host.errorBoxes().size(), 1u);
  EXPECT_SAME_TEXT(host.errorBoxes()[0].text, presets::kErrorNotFound);
  EXPECT_EQ(host.errorBoxes()[0].owner, ui::ErrorBoxOwner::kNone);
  EXPECT_EQ(host.reportWrites(), 0);

  // The input controls never received the settings; the file keeps them.
  settings::Settings saved = LoadedSettings();
  EXPECT_EQ(saved.bPreset, 1);
  EXPECT_SAME_TEXT(saved.szPreset, sj<"どこか設定3">);
  EXPECT_EQ(saved.bNoReset, 1);
  EXPECT_EQ(saved.uAdd, 300);
  EXPECT_EQ(saved.uHigh, 120);
  EXPECT_EQ(saved.uLow, 110);
  // The controls that were filled are read back as usual.
  EXPECT_EQ(saved.bSlogai, 1);
  EXPECT_EQ(saved.uCR, 20);
}

TEST_F(Session, DamagedPresetFileEndsTheStartToo) {
  // The line has a machine name and no values.
  WritePresets(sj<"機種だけ\n">);
  host.Start();
  EXPECT_EQ(host.endCode(), ui::kEndPresetError);
  ASSERT_EQ(host.errorBoxes().size(), 1u);
  EXPECT_SAME_TEXT(host.errorBoxes()[0].text, presets::kErrorDamaged);
  // No half-loaded entries remain in the list after the failure.
  EXPECT_EQ(host.PresetList().Count(), 0);
}

TEST_F(Session, NegativeMaxBetIsShownAndSavedAsItsAbsoluteValue) {
  // The stored -2147483648 has no positive counterpart in int32_t, as 2147483648 is one too many,
  // so the label and the saved value stop at 2147483647.
  const struct {
    const char* stored;
    const char* label;
    int32_t saved;
  } cases[] = {
      {"-11", sj<"MAX-BETは11P固定">, 11},
      {"-2147483648", sj<"MAX-BETは2147483647P固定">, 2147483647},
      {"7", sj<"MAX-BETは7P固定">, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Written anew in each pass, because closing the previous run saved over the file.
    WriteIni(std::string(sj<"[リール坊]\r\nuMaxBet=">) + c.stored + "\r\n");
    WritePresets(kPresets);
    // A host cannot be started afresh, as ended_ and destroyed_ are not reset, so each case needs
    // its own.
    testui::MemoryHost run;
    run.Start();
    EXPECT_SAME_TEXT(run.Text(IDC_FIXEDMB), c.label);
    run.PressEscape();
    EXPECT_EQ(LoadedSettings().uMaxBet, c.saved);
  }
}

}  // namespace
