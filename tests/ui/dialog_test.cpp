// The dialog's behaviour on the in-memory controls: start-up, the notification filter,
// the enabling rules, the repair of numeric edits and the report box.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "report/generate.h"
#include "fixture.h"
#include "platform/cp932.h"
#include "support/golden.h"
#include "ui/control_ids.h"
#include "ui/dialog.h"
#include "ui/procedure.h"

namespace {

using testui::DialogFixture;
using testui::ReportFor;

// What the report box shows for s: its report (cut as the box cuts it), or the message.
std::string BoxFor(const settings::Settings& s) {
  // Builds the expectation with the same generator and the same cut as the dialog, so these tests
  // check which settings reach the report, not its wording. With no text, the box holds the
  // generator's message instead.
  report::Generation made = report::GenerateReport(s, {});
  return made.text ? ui::DisplayText(made.text.get()) : std::string(made.message);
}

settings::Settings SlogaiDefaults() {
  settings::Settings s;
  s.bSlogai = 1;
  return s;
}

// Shares the start-up that most tests here need. Tests that look at the start itself, or at a
// dialog not yet started, drive the host on their own.
class Dialog : public DialogFixture {
 protected:
  // Starts with an empty preset file and switches to the Slogai method, which reports
  // for the default values.
  void StartSlogai() {
    // The preset file has to exist before Start, even though it is empty. A failed ASSERT leaves
    // only this helper, not the test that called it.
    WritePresets("");
    host.Start();
    ASSERT_FALSE(host.ended());
    ASSERT_TRUE(host.Click(IDC_SLOGAI));
    ASSERT_SAME_TEXT_OK();
  }
  // Records a mismatch without stopping, since it uses EXPECT inside.
  void ASSERT_SAME_TEXT_OK() { EXPECT_SAME_TEXT(host.Text(IDC_REPORT), BoxFor(SlogaiDefaults())); }
};

// ---------------------------------------------------------------------------

TEST_F(Dialog, StartFillsTheWindowAndTheControlsFromTheSettings) {
  WritePresets("");
  host.Start();
  EXPECT_FALSE(host.ended());
  EXPECT_TRUE(host.record().initialized);
  EXPECT_SAME_TEXT(host.Text(ui::kDialogWindowId), sj<"リール坊4号">);
  EXPECT_SAME_TEXT(host.Text(IDC_FIXEDMB), sj<"MAX-BETは11P固定">);
  EXPECT_EQ(host.Position().x, 50);
  EXPECT_EQ(host.Position().y, 50);
  EXPECT_TRUE(host.IsChecked(IDC_SLOMAGA));
  EXPECT_FALSE(host.IsChecked(IDC_SLOGAI));
  EXPECT_TRUE(host.IsChecked(IDC_MANUAL));
  EXPECT_TRUE(host.IsChecked(IDC_RESETOO));
  EXPECT_TRUE(host.IsChecked(IDC_SCOPE));
  // The expected texts are the default settings as the edits show them. High and low differ (100
  // and 97), so a report can be made from them.
  const std::pair<int, const char*> edits[] = {{IDC_MAX, "100"}, {IDC_CR, "30"},   {IDC_RANGE, "0"},
                                               {IDC_ADD, "256"}, {IDC_HIGH, "100"}, {IDC_LOW, "97"}};
  for (auto [id, text] : edits) EXPECT_EQ(host.Text(id), text) << id;
  EXPECT_SAME_TEXT(host.Text(IDC_REPORT), BoxFor(settings::Settings{}));
}

TEST_F(Dialog, NotificationsBeforeTheMarkAreIgnored) {
  // Filling the controls raises change notifications; only the final Refresh of the
  // start-up shows a report.
  WritePresets("");
  host.Start();
  // One write in total, although several edits were filled on the way: their change notifications
  // must not have generated anything.
  EXPECT_EQ(host.reportWrites(), 1);

  // This host is never started, so its record is not marked initialized. Clicks, typing, saving
  // and even the cancel command must then have no effect; the cancel is sent straight to
  // OnCommand.
  testui::MemoryHost fresh;
  fresh.Click(IDC_SLOGAI);
  fresh.Type(IDC_ADD, "12");
  fresh.Click(IDC_SAVE);
  ui::OnCommand(fresh, fresh.record(), ui::kDialogWindowId, ui::Event::kCancel);
  EXPECT_EQ(fresh.reportWrites(), 0);
  EXPECT_EQ(fresh.savePrompts(), 0);
  EXPECT_FALSE(fresh.ended());
}

TEST_F(Dialog, CommandFilter) {
  StartSlogai();
  // The running count of report writes. It must stand still through the ignored commands and then
  // rise by exactly one for each relevant one.
  int writes = host.reportWrites();
  ui::DialogRecord& record = host.record();
  // Commands that never generate: OK (Enter), the report box, the spins, events of the
  // wrong kind for a control, and whatever a host reports as another event.
  const struct {
    ui::Event event;
    std::vector<int> ids;
  } ignored[] = {
      {ui::Event::kClicked, {1, IDC_MAX_SPIN, IDC_ADD, IDC_PRESET_LIST}},
      {ui::Event::kEditChanged, {IDC_REPORT, IDC_SLOGAI, IDC_SAVE}},
      {ui::Event::kSelectionConfirmed, {IDC_SLOGAI, IDC_ADD}},
      {ui::Event::kOther, {IDC_ADD, IDC_PRESET_LIST, IDC_SLOGAI, IDC_SAVE}},
  };
  for (const auto& group : ignored) {
    for (int id : group.ids) ui::OnCommand(host, record, id, group.event);
  }
  EXPECT_EQ(host.reportWrites(), writes);
  EXPECT_EQ(host.savePrompts(), 0);
  EXPECT_FALSE(host.ended());
  // Every relevant change generates once.
  for (int id : {IDC_SLOGAI, IDC_SLOMAGA, IDC_EVEN, IDC_SCOPE, IDC_FIXEDMB, IDC_MANUAL, IDC_PRESET,
                 IDC_NORESET, IDC_RESETOO, IDC_RESETSS, IDC_MORNING}) {
    // The command is sent without changing any check, so this shows that the notification alone
    // generates, whether or not the settings differ. The increment in the expectation keeps the
    // count in step for the next id.
    ui::OnCommand(host, record, id, ui::Event::kClicked);
    EXPECT_EQ(host.reportWrites(), ++writes) << id;
  }
  for (int id : {IDC_ADD, IDC_HIGH, IDC_LOW, IDC_MAX, IDC_CR, IDC_RANGE}) {
    ui::OnCommand(host, record, id, ui::Event::kEditChanged);
    EXPECT_EQ(host.reportWrites(), ++writes) << id;
  }
  ui::OnCommand(host, record, IDC_PRESET_LIST, ui::Event::kSelectionConfirmed);
  EXPECT_EQ(host.reportWrites(), ++writes);
  // The cancel command ends the dialog with code 1.
  host.PressEscape();
  EXPECT_TRUE(host.ended());
  EXPECT_EQ(host.endCode(), ui::kEndClosed);
  EXPECT_TRUE(host.destroyed());
  EXPECT_FALSE(host.record().initialized);
}

// ---------------------------------------------------------------------------
// Enabling

struct EnablingCase {
  bool slogai, preset, dropOnly;
};

// GoogleTest finds this by argument-dependent lookup and prints the case by name, for example
// "Slogai preset", instead of as raw bytes.
void PrintTo(const EnablingCase& c, std::ostream* os) {
  *os << (c.slogai ? "Slogai" : "Slomaga") << (c.preset ? " preset" : " manual") << (c.dropOnly ? " drop-only" : "");
}

class Enabling : public ::testing::TestWithParam<EnablingCase> {};

// Works on a host that was never started: the checks are set directly and UpdateEnabling is called
// once, so the result depends on the three flags alone.
TEST_P(Enabling, FollowsMethodInputAndDropOnly) {
  const EnablingCase c = GetParam();
  testui::MemoryHost host;
  host.SetCheck(c.slogai ? IDC_SLOGAI : IDC_SLOMAGA, true);
  host.SetCheck(c.preset ? IDC_PRESET : IDC_MANUAL, true);
  host.SetCheck(IDC_RESETOO, c.dropOnly);
  // Both are disabled beforehand so that a rule that wrongly enabled them would show up in the
  // checks at the end.
  host.Enable(IDC_PRESET, false);  // never touched by the rules
  host.Enable(IDC_SAVE, false);
  ui::UpdateEnabling(host);

  for (int id : {IDC_MAX_LABEL, IDC_MAX, IDC_MAX_SPIN, IDC_EVEN, IDC_SCOPE})
    EXPECT_EQ(host.IsEnabled(id), c.slogai) << id;
  for (int id : {IDC_CR_LABEL, IDC_CR, IDC_CR_SPIN, IDC_RANGE_LABEL, IDC_RANGE, IDC_RANGE_SPIN,
                 IDC_RESETOO, IDC_RESETSS, IDC_MORNING})
    EXPECT_EQ(host.IsEnabled(id), !c.slogai) << id;
  // Needs both conditions: of the eight cases, only the two with Slomaga and without drop-only
  // enable it, whatever the input method.
  EXPECT_EQ(host.IsEnabled(IDC_FIXEDMB), !c.slogai && !c.dropOnly);
  EXPECT_EQ(host.IsEnabled(IDC_PRESET_LIST), c.preset);
  for (int id : {IDC_NORESET, IDC_ADD_LABEL, IDC_ADD, IDC_ADD_SPIN, IDC_HIGH_LABEL, IDC_HIGH,
                 IDC_HIGH_SPIN, IDC_LOW_LABEL, IDC_LOW, IDC_LOW_SPIN})
    EXPECT_EQ(host.IsEnabled(id), !c.preset) << id;
  for (int id : {IDC_SLOGAI, IDC_SLOMAGA, IDC_MANUAL, IDC_REPORT}) EXPECT_TRUE(host.IsEnabled(id)) << id;
  EXPECT_FALSE(host.IsEnabled(IDC_PRESET));
  EXPECT_FALSE(host.IsEnabled(IDC_SAVE));
  // Disabled controls keep their checks.
  EXPECT_EQ(host.IsChecked(IDC_RESETOO), c.dropOnly);
}

// Three flags give eight combinations, all listed, so no rule can depend on an untested mix.
INSTANTIATE_TEST_SUITE_P(AllStates, Enabling,
                         ::testing::Values(EnablingCase{false, false, false}, EnablingCase{false, false, true},
                                           EnablingCase{false, true, false}, EnablingCase{false, true, true},
                                           EnablingCase{true, false, false}, EnablingCase{true, false, true},
                                           EnablingCase{true, true, false}, EnablingCase{true, true, true}));

TEST_F(Dialog, ClickingDropOnlyTogglesMaxBet) {
  WritePresets("");
  host.Start();
  EXPECT_FALSE(host.IsEnabled(IDC_FIXEDMB));  // drop-only is on by default
  // Drop-only starts checked, so this click clears it and frees the max-bet box. The next click
  // switches to Slogai, which must disable that box again even though drop-only is still off.
  ASSERT_TRUE(host.Click(IDC_RESETOO));
  EXPECT_TRUE(host.IsEnabled(IDC_FIXEDMB));
  ASSERT_TRUE(host.Click(IDC_SLOGAI));
  EXPECT_FALSE(host.IsEnabled(IDC_FIXEDMB));
  EXPECT_FALSE(host.IsEnabled(IDC_CR));
  EXPECT_TRUE(host.IsEnabled(IDC_MAX));
}

// ---------------------------------------------------------------------------
// Numeric edits

struct RepairCase {
  int edit;
  const char* valid;     // typed first: becomes the last valid value
  const char* invalid;   // typed next: repaired to the valid one
  // A pointer to member, so one loop can both set the expected field and read the dialog's own for
  // any of the edits.
  int32_t settings::Settings::*field;
  int32_t value;
};

TEST_F(Dialog, InvalidTextIsRepairedToTheLastValidValueBeforeTheReport) {
  StartSlogai();
  const RepairCase cases[] = {
      {IDC_ADD, "300", "1000", &settings::Settings::uAdd, 300},
      {IDC_MAX, "7", "abc", &settings::Settings::uMax, 7},
      {IDC_MAX, "12", "0", &settings::Settings::uMax, 12},
      {IDC_HIGH, "101", "", &settings::Settings::uHigh, 101},
      {IDC_LOW, "98", "-1", &settings::Settings::uLow, 98},
      {IDC_LOW, "97", "9 7", &settings::Settings::uLow, 97},
      {IDC_CR, "20", "51", &settings::Settings::uCR, 20},
      {IDC_RANGE, "5", "5x", &settings::Settings::uRange, 5},
  };
  // Carries over from case to case, as they all run in one dialog. By the HIGH case, for example,
  // uAdd is 300 and uMax is 12, and the report must reflect both.
  settings::Settings expected = SlogaiDefaults();
  for (const RepairCase& c : cases) {
    SCOPED_TRACE(c.invalid);
    host.Type(c.edit, c.valid);
    expected.*c.field = c.value;
    EXPECT_SAME_TEXT(host.Text(IDC_REPORT), BoxFor(expected));
    int writes = host.reportWrites();
    // The bad text must leave three things at the valid value: the edit, the stored setting and
    // the report. For IDC_ADD, typing "1000" after "300" gives 300 back in each.
    host.Type(c.edit, c.invalid);
    EXPECT_EQ(host.Text(c.edit), c.valid);
    EXPECT_EQ(host.record().settings.*c.field, c.value);
    EXPECT_SAME_TEXT(host.Text(IDC_REPORT), BoxFor(expected));
    // The rewrite runs a nested Refresh: two generations for one repair.
    EXPECT_EQ(host.reportWrites(), writes + 2);
  }
}

// The page's mode: clearing a box and typing a new number gives that number.
TEST_F(Dialog, RepairWhenLeftWaitsForAWholeNumber) {
  // Set before the start so that the whole test runs in this mode, including the filling of the
  // controls.
  host.record().repair = ui::TextRepair::kWhenLeft;
  StartSlogai();
  settings::Settings expected = SlogaiDefaults();
  // Backspace three times in "100", then "250" digit by digit.
  for (const char* text : {"10", "1", "", "2", "25", "250"}) {
    SCOPED_TRACE(text);
    int writes = host.reportWrites();
    host.Type(IDC_MAX, text);
    EXPECT_EQ(host.Text(IDC_MAX), text);
    const bool whole = *text != '\0';
    // Empty text leaves the expectation alone. After "10" and "1" the box is emptied, and the
    // report must still be the one for 1, marked as not current, until "2" arrives.
    if (whole) expected.uMax = std::stoi(text);
    EXPECT_EQ(host.record().reportCurrent, whole);
    // Unlike the other mode, a whole number costs one write and an empty box none, because no text
    // is rewritten while typing.
    EXPECT_EQ(host.reportWrites(), writes + (whole ? 1 : 0));
    EXPECT_SAME_TEXT(host.Text(IDC_REPORT), BoxFor(expected));
  }
  EXPECT_SAME_TEXT(host.record().summary, report::GenerateReport(expected, {}).summary);

  // Leaving a box that holds a whole number changes nothing; leaving an empty one, or
  // one out of range, brings its last valid value back.
  int writes = host.reportWrites();
  host.Leave(IDC_MAX);
  EXPECT_EQ(host.reportWrites(), writes);
  // Each text waits in the edit while the setting keeps 250, the last whole number typed. Only
  // leaving the box writes "250" back and makes the report current again.
  for (const char* text : {"", "1000", "-"}) {
    SCOPED_TRACE(text);
    host.Type(IDC_MAX, text);
    EXPECT_FALSE(host.record().reportCurrent);
    EXPECT_EQ(host.record().settings.uMax, 250);
    host.Leave(IDC_MAX);
    EXPECT_EQ(host.Text(IDC_MAX), "250");
    EXPECT_TRUE(host.record().reportCurrent);
    EXPECT_SAME_TEXT(host.Text(IDC_REPORT), BoxFor(expected));
  }

  // A click elsewhere while a box waits repairs it before the report.
  host.Type(IDC_ADD, "");
  // IDC_ADD was never given another value, so it comes back as its default, 256. The report must
  // include both that value and the effect of the click.
  ASSERT_TRUE(host.Click(IDC_EVEN));
  expected.bEven = 1;
  EXPECT_EQ(host.Text(IDC_ADD), "256");
  EXPECT_TRUE(host.record().reportCurrent);
  EXPECT_SAME_TEXT(host.Text(IDC_REPORT), BoxFor(expected));
}

// The repair mode is left at its default here, where bad text is repaired as it is typed, so
// nothing is left waiting when the edit loses focus.
TEST_F(Dialog, LeavingAnEditInTheWin32ModeDoesNothing) {
  StartSlogai();
  int writes = host.reportWrites();
  host.Leave(IDC_MAX);
  EXPECT_EQ(host.reportWrites(), writes);
  EXPECT_TRUE(host.record().reportCurrent);
}

TEST_F(Dialog, SpinValuesFromTheSettingsAreHeldInRange) {
  // Filled before the mark is set, as at start-up.
  WritePresets("");
  ui::DialogRecord& record = host.record();
  // One value above its range and two below: 5000 comes down to 999, 0 goes up to 1 and -4 goes up
  // to 0. InitControls is called directly, without Start.
  record.settings.uMax = 5000;
  record.settings.uCR = 0;
  record.settings.uAdd = -4;
  ui::InitControls(host, record);
  EXPECT_EQ(host.Text(IDC_MAX), "999");
  EXPECT_EQ(host.Text(IDC_CR), "1");
  EXPECT_EQ(host.Text(IDC_ADD), "0");
}

// ---------------------------------------------------------------------------
// The report box and the save button

TEST_F(Dialog, ReportBoxAndSaveButtonFollowTheGeneration) {
  StartSlogai();
  EXPECT_TRUE(host.IsEnabled(IDC_SAVE));
  // The low value is still its default, 97, so the two are now equal and no report can be made.
  // Typing 100 again separates them, which must bring the save button back.
  host.Type(IDC_HIGH, "97");  // equal subtract values
  EXPECT_SAME_TEXT(host.Text(IDC_REPORT), sj<"減算値が異常です。">);
  EXPECT_FALSE(host.IsEnabled(IDC_SAVE));
  host.Type(IDC_HIGH, "100");
  EXPECT_TRUE(host.IsEnabled(IDC_SAVE));
  ASSERT_TRUE(host.Click(IDC_NORESET));
  EXPECT_SAME_TEXT(host.Text(IDC_REPORT), sj<"ノーリセット機の判別は不可能です。">);
  EXPECT_FALSE(host.IsEnabled(IDC_SAVE));
}

// The dispatch reads the controls into the record; the procedure generates from the
// record alone.
TEST_F(Dialog, TheProcedureGeneratesFromTheRecordNotTheControls) {
  StartSlogai();
  host.record().settings.uHigh = 97;  // the controls still hold 100
  report::Generation made = ui::GenerateProcedure(host.record());
  EXPECT_FALSE(made.text);
  EXPECT_SAME_TEXT(made.message, sj<"減算値が異常です。">);
  ui::Refresh(host, host.record());
  EXPECT_EQ(host.record().settings.uHigh, 100);
  EXPECT_TRUE(host.IsEnabled(IDC_SAVE));
}

TEST_F(Dialog, PresetInputWithNothingSelectedIsABadSubtractValue) {
  StartSlogai();
  // Selection -1 means no entry. The check is set and Refresh called by hand, so the dialog sees
  // preset input with nothing chosen.
  host.selector().Select(-1);
  host.SetCheck(IDC_PRESET, true);
  ui::Refresh(host, host.record());
  EXPECT_SAME_TEXT(host.Text(IDC_REPORT), sj<"減算値が異常です。">);
  EXPECT_FALSE(host.IsEnabled(IDC_SAVE));
  // The list must stay usable, as picking an entry there is the way out of this state, while the
  // manual edits are disabled as for any preset input.
  EXPECT_TRUE(host.IsEnabled(IDC_PRESET_LIST));
  EXPECT_FALSE(host.IsEnabled(IDC_ADD));
}

TEST_F(Dialog, LongReportIsCutInTheBoxAndSavedWhole) {
  StartSlogai();
  host.Type(IDC_MAX, "999");
  settings::Settings s = SlogaiDefaults();
  s.uMax = 999;
  const std::string report = ReportFor(s);
  // Guards the test itself: if the report fitted within the limit, the checks below would pass
  // without anything being cut.
  ASSERT_GT(report.size(), ui::kDisplayLimit);
  EXPECT_SAME_TEXT(host.Text(IDC_REPORT), ui::DisplayText(report));
  EXPECT_LE(host.Text(IDC_REPORT).size(), ui::kDisplayLimit + 42);
  EXPECT_TRUE(host.IsEnabled(IDC_SAVE));

  // The answer has to be in place before the click that asks for it. The file is then compared
  // with the whole report, not with the shortened text in the box.
  host.AnswerSavePrompt(Dir() / "long.txt");
  ASSERT_TRUE(host.Click(IDC_SAVE));
  EXPECT_SAME_TEXT(ReadAll(Dir() / "long.txt"), report);
}

// ---------------------------------------------------------------------------
// Saving

TEST_F(Dialog, SavePromptAsksForATextFile) {
  StartSlogai();
  // An empty optional stands for the user cancelling the prompt.
  host.AnswerSavePrompt(std::nullopt);
  ASSERT_TRUE(host.Click(IDC_SAVE));
  ASSERT_EQ(host.savePrompts(), 1);
  const ui::SaveFilePrompt& p = host.lastSavePrompt();
  EXPECT_SAME_TEXT(p.title, sj<"判別手順の保存">);
  ASSERT_EQ(p.fileTypeCount, 2);
  EXPECT_STREQ(p.fileTypes[0].description, "Text files (*.txt)");
  EXPECT_STREQ(p.fileTypes[0].pattern, "*.txt");
  EXPECT_STREQ(p.fileTypes[1].description, "All files (*.*)");
  EXPECT_STREQ(p.fileTypes[1].pattern, "*.*");
  EXPECT_STREQ(p.defaultExtension, "txt");
  EXPECT_TRUE(p.confirmOverwrite);
  EXPECT_TRUE(p.hideReadOnly);
  EXPECT_EQ(p.nameBufferSize, 260u);
  // Cancelled: nothing written, nothing shown.
  EXPECT_TRUE(host.errorBoxes().empty());
  size_t files = 0;
  // Counts each entry except the preset file that the start-up wrote, so a leftover temporary file
  // would be caught as well.
  for (auto& e : std::filesystem::directory_iterator(Dir())) files += e.path().filename() != "preset.dat";
  EXPECT_EQ(files, 0u);
}

TEST_F(Dialog, SavedFileHoldsExactlyTheReport) {
  StartSlogai();
  const std::filesystem::path path = Dir() / "report.txt";
  // An existing longer file is replaced, not overwritten in place.
  std::string old(50000, 'o');
  {
    // The temporary stream closes at the end of this statement, so the old contents are on disk
    // before the save begins. Any of the 50000 bytes left behind would make the comparison fail.
    std::ofstream(path, std::ios::binary) << old;
  }
  host.AnswerSavePrompt(path);
  int writes = host.reportWrites();
  ASSERT_TRUE(host.Click(IDC_SAVE));
  EXPECT_SAME_TEXT(ReadAll(path), ReportFor(SlogaiDefaults()));
  EXPECT_TRUE(host.errorBoxes().empty());
  EXPECT_EQ(host.reportWrites(), writes);  // the report box is not touched
}

TEST_F(Dialog, FailedSaveKeepsTheOldFileAndSaysSo) {
  StartSlogai();
  const std::filesystem::path path = Dir() / "report.txt";
  platform::MemoryFiles disk;  // full after 100 bytes
  disk.files[path.string()] = "old contents\r\n";
  disk.writeLimit = 100;
  host.files = &disk;
  host.AnswerSavePrompt(path);
  ASSERT_TRUE(host.Click(IDC_SAVE));
  EXPECT_EQ(disk.files.at(path.string()), "old contents\r\n");
  ASSERT_EQ(host.errorBoxes().size(), 1u);
  EXPECT_SAME_TEXT(host.errorBoxes()[0].text, sj<"保存に失敗しました。">);
  EXPECT_EQ(host.errorBoxes()[0].owner, ui::ErrorBoxOwner::kDialog);
  EXPECT_EQ(disk.files.count((Dir() / "report.txt.tmp").string()), 0u);
  EXPECT_EQ(disk.files.size(), 1u) << "no temporary file stays behind";
}

TEST_F(Dialog, SaveWithoutAReportWritesNothing) {
  StartSlogai();
  host.Type(IDC_LOW, "100");  // equal values: no report
  // The button is disabled; the command itself still refuses to write.
  const std::filesystem::path path = Dir() / "none.txt";
  host.AnswerSavePrompt(path);
  ui::ReadControls(host, host.record());
  EXPECT_FALSE(ui::WriteProcedureFile(host.FileStore(), host.record(), path));
  ui::SaveProcedure(host, host.record());
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_EQ(host.errorBoxes().size(), 1u);
  EXPECT_SAME_TEXT(host.errorBoxes()[0].text, sj<"保存に失敗しました。">);
}

}  // namespace
