// The real dialog, made from the real template and driven through window messages: each
// test runs the modal dialog and acts on it from a thread timer, which the dialog's own
// message loop dispatches. Message boxes are found, read and closed by a second timer.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/judge.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/wide_text.h"
#include "report/generate.h"
#include "settings/settings.h"
#include "support/golden.h"
#include "ui/control_ids.h"
#include "ui/procedure.h"
#include "win32/dialog_host_win32.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWatchdogEndCode = 99;

// ---------------------------------------------------------------------------
// Running the dialog

struct SeenBox {
  std::string text;  // Shift-JIS
  HWND owner;
  bool dialogVisible;  // whether the main dialog was visible while the box was up
};

using Script = std::function<void(HWND dialog)>;

struct RunState {
  Script script;
  bool scriptRan = false;
  std::vector<SeenBox> boxes;
  std::set<HWND> closedBoxes;
  UINT_PTR scriptTimer = 0;
};
RunState* gRun = nullptr;

bool IsDialogClass(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return std::wcscmp(name, L"#32770") == 0;
}

HWND FindThreadWindow(bool (*match)(HWND)) {
  struct Search {
    bool (*match)(HWND);
    HWND found;
  } search{match, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) -> BOOL {
        auto* s = reinterpret_cast<Search*>(data);
        if (!s->match(window)) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND FindMainDialog() {
  return FindThreadWindow([](HWND w) { return IsDialogClass(w) && GetDlgItem(w, IDC_REPORT) != nullptr; });
}

std::string TextOf(HWND window) {
  int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return platform::NarrowCp932(text);
}

// The system's save-file prompt, found by the title the dialog gives it.
bool IsSavePrompt(HWND w) { return IsDialogClass(w) && IsWindowVisible(w) && TextOf(w) == sj<"判別手順の保存">; }

// A message box: a system dialog with its text in static 0xFFFF and no report box.
HWND FindMessageBox() {
  return FindThreadWindow([](HWND w) {
    return IsDialogClass(w) && IsWindowVisible(w) && GetDlgItem(w, 0xFFFF) != nullptr &&
           GetDlgItem(w, IDC_REPORT) == nullptr && !IsSavePrompt(w) && gRun->closedBoxes.count(w) == 0;
  });
}

void CALLBACK ScriptTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND dialog = FindMainDialog();
  if (dialog == nullptr || !IsWindowVisible(dialog) || gRun->scriptRan) return;
  KillTimer(nullptr, id);
  gRun->scriptRan = true;
  gRun->script(dialog);
}

void CALLBACK BoxTimer(HWND, UINT, UINT_PTR, DWORD) {
  HWND box = FindMessageBox();
  if (box == nullptr) return;
  HWND dialog = FindMainDialog();
  gRun->closedBoxes.insert(box);
  gRun->boxes.push_back({TextOf(GetDlgItem(box, 0xFFFF)), GetWindow(box, GW_OWNER),
                         dialog != nullptr && IsWindowVisible(dialog)});
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

// A further step of a script, run once the messages posted so far have been handled.
std::function<void()> gLater;
void CALLBACK LaterTimer(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  std::function<void()> step = std::move(gLater);
  if (step) step();
}
void Later(std::function<void()> step) {
  gLater = std::move(step);
  SetTimer(nullptr, 0, 50, LaterTimer);
}

// Ends a dialog that a failed script left open, so a broken test fails instead of hanging.
void CALLBACK WatchdogTimer(HWND, UINT, UINT_PTR, DWORD) {
  ADD_FAILURE() << "the dialog was still open after the time limit";
  if (HWND box = FindMessageBox()) PostMessageW(box, WM_COMMAND, IDOK, 0);
  if (HWND dialog = FindMainDialog()) EndDialog(dialog, kWatchdogEndCode);
}

// Runs the dialog; script runs once the dialog is shown and must end it.
int RunDialog(RunState& run, Script script) {
  run.script = std::move(script);
  gRun = &run;
  UINT_PTR scriptTimer = SetTimer(nullptr, 0, 20, ScriptTimer);
  UINT_PTR boxTimer = SetTimer(nullptr, 0, 20, BoxTimer);
  UINT_PTR watchdog = SetTimer(nullptr, 0, 30000, WatchdogTimer);
  int code = win32::RunMainDialog(GetModuleHandleW(nullptr));
  KillTimer(nullptr, scriptTimer);
  KillTimer(nullptr, boxTimer);
  KillTimer(nullptr, watchdog);
  gRun = nullptr;
  return code;
}

// ---------------------------------------------------------------------------
// Acting on controls, as the user would

std::string ControlText(HWND dialog, int id) { return TextOf(GetDlgItem(dialog, id)); }

// Replaces an edit's text as a paste would; the edit raises EN_CHANGE.
void PutText(HWND dialog, int id, const wchar_t* text) { SetDlgItemTextW(dialog, id, text); }

void Click(HWND dialog, int id) { SendMessageW(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

void PressKey(HWND window, WPARAM key) {
  SendMessageW(window, WM_KEYDOWN, key, 0);
  SendMessageW(window, WM_KEYUP, key, 0);
}

// A key as the message loop sees it, so that the dialog manager handles Esc and Enter.
void PostKey(HWND window, WPARAM key) {
  PostMessageW(window, WM_KEYDOWN, key, 0);
  PostMessageW(window, WM_KEYUP, key, 0);
}

bool Checked(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED; }
bool Enabled(HWND dialog, int id) { return IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE; }

// What the report box must show for these settings: the report (cut for display) or
// the message of its failure, straight from the core.
std::string ExpectedBoxText(const settings::Settings& s, const report::PresetSelection& selection = {}) {
  report::Generation made = report::GenerateReport(s, selection);
  return made.text ? ui::DisplayText(made.text.get()) : std::string(made.message);
}

// ---------------------------------------------------------------------------
// Fixture: a program folder of its own (with a name outside code page 932, so that only
// wide paths can reach it) holding preset.dat and the INI file.

constexpr const char* kPresetData =
    sj<"; test machines\r\n"
       "Bマシン,256,97,98,99,100,101,102\r\n"
       "aマシン,256,100,100,100,100,97,97\r\n">;

class DialogWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::wstring name = L"reelbo テスト ü ";
    for (const char* p = info->name(); *p; ++p) name += static_cast<wchar_t>(static_cast<unsigned char>(*p));
    name += L" " + std::to_wstring(GetCurrentProcessId());
    dir_ = fs::temp_directory_path() / name;
    fs::remove_all(dir_);
    ASSERT_TRUE(fs::create_directories(dir_));
    platform::OverrideProgramFilePath(dir_ / L"reelbo.exe");
    win32::gSavePromptForTests = nullptr;
  }

  void TearDown() override {
    platform::OverrideProgramFilePath({});
    win32::gSavePromptForTests = nullptr;
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void WritePresets(const char* bytes = kPresetData) {
    ASSERT_TRUE(platform::WriteFileReplacing(dir_ / L"preset.dat", bytes));
  }
  // Lines of the INI section, each "key=value".
  void WriteIni(std::initializer_list<const char*> lines) {
    std::string text = sj<"[リール坊]\r\n">;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    ASSERT_TRUE(platform::WriteFileReplacing(dir_ / L"reelbo.ini", text));
  }
  settings::Settings SavedSettings() {
    settings::Settings s;
    settings::LoadSettingsFile(dir_ / L"reelbo.ini", s);
    return s;
  }

  fs::path dir_;
  RunState run_;
};

// ---------------------------------------------------------------------------
// Start-up

TEST_F(DialogWin32Test, FirstStartShowsTheDefaultsAndTheirReport) {
  WritePresets();
  int code = RunDialog(run_, [&](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), sj<"リール坊4号">);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 50);
    EXPECT_TRUE(Checked(dialog, IDC_SLOMAGA));
    EXPECT_FALSE(Checked(dialog, IDC_SLOGAI));
    EXPECT_TRUE(Checked(dialog, IDC_MANUAL));
    EXPECT_TRUE(Checked(dialog, IDC_RESETOO));
    EXPECT_TRUE(Checked(dialog, IDC_SCOPE));
    EXPECT_EQ(ControlText(dialog, IDC_FIXEDMB), sj<"MAX-BETは11P固定">);
    struct {
      int id;
      const char* text;
    } edits[] = {{IDC_MAX, "100"}, {IDC_CR, "30"},   {IDC_RANGE, "0"},
                 {IDC_ADD, "256"}, {IDC_HIGH, "100"}, {IDC_LOW, "97"}};
    for (const auto& e : edits) EXPECT_EQ(ControlText(dialog, e.id), e.text) << e.id;
    // The sorted list, ordered without regard to letter case: "a" before "B".
    HWND list = GetDlgItem(dialog, IDC_PRESET_LIST);
    ASSERT_EQ(SendMessageW(list, CB_GETCOUNT, 0, 0), 6);
    EXPECT_EQ(ControlText(dialog, IDC_PRESET_LIST), sj<"aマシン設定5">);
    EXPECT_SAME_TEXT(ControlText(dialog, IDC_REPORT), ExpectedBoxText(settings::Settings{}));
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(run_.boxes.empty());
}

TEST_F(DialogWin32Test, SlogaiReportReachesTheBoxByteForByte) {
  WritePresets();
  WriteIni({"bSlogai=1"});
  int code = RunDialog(run_, [&](HWND dialog) {
    EXPECT_TRUE(Checked(dialog, IDC_SLOGAI));
    EXPECT_SAME_TEXT(ControlText(dialog, IDC_REPORT),
                     testsupport::ReadTestData("golden/slogai_256_100_97_e0_r1.txt"));
    EXPECT_TRUE(Enabled(dialog, IDC_SAVE));
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
}

TEST_F(DialogWin32Test, SavedPresetIsSelectedAndASelectionRegenerates) {
  WritePresets();
  WriteIni({"bSlogai=1", "bPreset=1", sj<"szPreset=Bマシン設定3">});
  std::string chosen;
  int code = RunDialog(run_, [&](HWND dialog) {
    HWND list = GetDlgItem(dialog, IDC_PRESET_LIST);
    EXPECT_TRUE(Checked(dialog, IDC_PRESET));
    EXPECT_EQ(ControlText(dialog, IDC_PRESET_LIST), sj<"Bマシン設定3">);
    auto expected = [&](const std::string& entry) {
      settings::Settings s;
      s.bSlogai = 1;
      s.bPreset = 1;
      int selected = static_cast<int>(SendMessageW(list, CB_GETCURSEL, 0, 0));
      auto* choice = reinterpret_cast<const presets::PresetChoice*>(SendMessageW(list, CB_GETITEMDATA, selected, 0));
      return ExpectedBoxText(s, {choice, entry.c_str()});
    };
    std::string shown = ControlText(dialog, IDC_REPORT);
    EXPECT_NE(shown.find(sj<"[Bマシン設定3判別]">), std::string::npos);
    EXPECT_SAME_TEXT(shown, expected(sj<"Bマシン設定3">));
    // Another entry, chosen with the keyboard in the closed list (which entry the arrow
    // reaches is the list's own business).
    PressKey(list, VK_DOWN);
    chosen = ControlText(dialog, IDC_PRESET_LIST);
    EXPECT_NE(chosen, sj<"Bマシン設定3">);
    EXPECT_SAME_TEXT(ControlText(dialog, IDC_REPORT), expected(chosen));
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(SavedSettings().szPreset, chosen);
}

// Extension lines (";@...", one of them malformed) change neither the list nor the report
// of an entry, and bring no message.
TEST_F(DialogWin32Test, ExtensionLinesLeaveTheListAndTheReportAsTheyWere) {
  const char* plain = sj<"Bマシン,256,97,98,99,100,101,102\r\nベル,1,4.0,3.2\r\naマシン,256,100,100,100,100,97,97\r\n">;
  const char* extended =
      sj<";@bet,2\r\nBマシン,256,97,98,99,100,101,102\r\n;@rate BIG,300,295,290,280,270,260\r\nベル,1,4.0,3.2\r\n"
         ";@payout,97\r\n;@settings,1,1,0,0,1,1\r\naマシン,256,100,100,100,100,97,97\r\n;@colour,1\r\n">;
  std::vector<std::string> seen;
  for (const char* file : {plain, extended}) {
    WritePresets(file);
    WriteIni({"bPreset=1", sj<"szPreset=Bマシン設定3">});
    run_ = RunState{};  // each run of the dialog starts its script afresh
    std::string shown;
    int count = 0;
    int code = RunDialog(run_, [&](HWND dialog) {
      count = static_cast<int>(SendMessageW(GetDlgItem(dialog, IDC_PRESET_LIST), CB_GETCOUNT, 0, 0));
      shown = ControlText(dialog, IDC_PRESET_LIST) + "|" + ControlText(dialog, IDC_REPORT);
      PostKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(run_.boxes.empty());
    EXPECT_EQ(count, 6);
    seen.push_back(shown);
  }
  EXPECT_NE(seen[0].find(sj<"●判別子役\r\nベル">), std::string::npos);
  EXPECT_EQ(seen[0], seen[1]);
}

TEST_F(DialogWin32Test, MissingPresetFileShowsTheErrorAndEndsWithCodeZero) {
  WriteIni({"bPreset=1", "uAdd=300", sj<"szPreset=Bマシン設定3">});
  int code = RunDialog(run_, [&](HWND dialog) {
    ADD_FAILURE() << "the dialog was shown";
    EndDialog(dialog, kWatchdogEndCode);
  });
  EXPECT_EQ(code, 0);
  ASSERT_EQ(run_.boxes.size(), 1u);
  EXPECT_EQ(run_.boxes[0].text,
            sj<"プリセットデータのファイル\"preset.dat\"が見付かりません。\n"
               "再インストールしても同様のエラーが出る場合は配布元に連絡して下さい。\n"
               "（データを独自に編集した場合はファイル名を確認して下さい。）">);
  EXPECT_EQ(run_.boxes[0].owner, nullptr);
  EXPECT_FALSE(run_.boxes[0].dialogVisible);
  EXPECT_FALSE(run_.scriptRan);
  // The input settings were never shown in a control, so they stay as the file held them.
  settings::Settings saved = SavedSettings();
  EXPECT_EQ(saved.bPreset, 1);
  EXPECT_EQ(saved.uAdd, 300);
  EXPECT_STREQ(saved.szPreset, sj<"Bマシン設定3">);
}

TEST_F(DialogWin32Test, EmptyPresetFileDisablesThePresetInput) {
  WritePresets("; nothing here\r\n");
  WriteIni({"bPreset=1"});
  int code = RunDialog(run_, [&](HWND dialog) {
    EXPECT_FALSE(Enabled(dialog, IDC_PRESET));
    EXPECT_FALSE(Enabled(dialog, IDC_PRESET_LIST));
    EXPECT_TRUE(Checked(dialog, IDC_MANUAL));
    EXPECT_TRUE(Enabled(dialog, IDC_ADD));
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(run_.boxes.empty());
  EXPECT_EQ(SavedSettings().bPreset, 0);
}

// ---------------------------------------------------------------------------
// Changes of the controls

TEST_F(DialogWin32Test, ChangedJudgeCreditRegeneratesTheReport) {
  WritePresets();
  int code = RunDialog(run_, [&](HWND dialog) {
    settings::Settings s;
    // A pasted value.
    SetDlgItemTextW(dialog, IDC_REPORT, L"stale");
    PutText(dialog, IDC_CR, L"20");
    s.uCR = 20;
    EXPECT_SAME_TEXT(ControlText(dialog, IDC_REPORT), ExpectedBoxText(s));
    // The Up key in the edit steps the spin, which rewrites the edit.
    SetDlgItemTextW(dialog, IDC_REPORT, L"stale");
    PressKey(GetDlgItem(dialog, IDC_CR), VK_UP);
    EXPECT_EQ(ControlText(dialog, IDC_CR), "21");
    s.uCR = 21;
    EXPECT_SAME_TEXT(ControlText(dialog, IDC_REPORT), ExpectedBoxText(s));
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(SavedSettings().uCR, 21);
}

TEST_F(DialogWin32Test, InvalidTextsAreRepairedToTheLastValidValue) {
  WritePresets();
  WriteIni({"bSlogai=1"});
  struct Case {
    int id;
    const wchar_t* typed;
    const char* repaired;
  } cases[] = {
      {IDC_ADD, L"1000", "256"},  // above the range 0..999
      {IDC_MAX, L"abc", "100"},   // not a number
      {IDC_MAX, L"0", "100"},     // below the range 1..999
      {IDC_CR, L"51", "30"},      // above 1..50, on a disabled control
      {IDC_LOW, L"9 7", "97"},    // digits with a space
  };
  int code = RunDialog(run_, [&](HWND dialog) {
    for (const Case& c : cases) {
      PutText(dialog, c.id, c.typed);
      EXPECT_EQ(ControlText(dialog, c.id), c.repaired) << c.id;
    }
    settings::Settings s;
    s.bSlogai = 1;
    EXPECT_SAME_TEXT(ControlText(dialog, IDC_REPORT), ExpectedBoxText(s));
    // A valid value stays and counts.
    PutText(dialog, IDC_MAX, L"7");
    EXPECT_EQ(ControlText(dialog, IDC_MAX), "7");
    s.uMax = 7;
    EXPECT_SAME_TEXT(ControlText(dialog, IDC_REPORT), ExpectedBoxText(s));
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
  EXPECT_EQ(SavedSettings().uMax, 7);
  EXPECT_EQ(SavedSettings().uAdd, 256);
}

TEST_F(DialogWin32Test, EnablingFollowsMethodInputAndDropOnly) {
  WritePresets();
  const int slogaiOnly[] = {IDC_MAX_LABEL, IDC_MAX, IDC_MAX_SPIN, IDC_EVEN, IDC_SCOPE};
  const int slomagaOnly[] = {IDC_CR_LABEL, IDC_CR, IDC_CR_SPIN, IDC_RANGE_LABEL, IDC_RANGE,
                             IDC_RANGE_SPIN, IDC_RESETOO, IDC_RESETSS, IDC_MORNING};
  const int manualOnly[] = {IDC_NORESET, IDC_ADD_LABEL, IDC_ADD, IDC_ADD_SPIN, IDC_HIGH_LABEL,
                            IDC_HIGH, IDC_HIGH_SPIN, IDC_LOW_LABEL, IDC_LOW, IDC_LOW_SPIN};
  auto expectMethod = [&](HWND dialog, bool slogai) {
    for (int id : slogaiOnly) EXPECT_EQ(Enabled(dialog, id), slogai) << id;
    for (int id : slomagaOnly) EXPECT_EQ(Enabled(dialog, id), !slogai) << id;
  };
  auto expectInput = [&](HWND dialog, bool preset) {
    EXPECT_EQ(Enabled(dialog, IDC_PRESET_LIST), preset);
    for (int id : manualOnly) EXPECT_EQ(Enabled(dialog, id), !preset) << id;
  };
  int code = RunDialog(run_, [&](HWND dialog) {
    expectMethod(dialog, false);
    expectInput(dialog, false);
    EXPECT_FALSE(Enabled(dialog, IDC_FIXEDMB));  // drop-only is on
    Click(dialog, IDC_RESETOO);
    EXPECT_FALSE(Checked(dialog, IDC_RESETOO));
    EXPECT_TRUE(Enabled(dialog, IDC_FIXEDMB));

    Click(dialog, IDC_SLOGAI);
    EXPECT_TRUE(Checked(dialog, IDC_SLOGAI));
    EXPECT_FALSE(Checked(dialog, IDC_SLOMAGA));
    expectMethod(dialog, true);
    EXPECT_FALSE(Enabled(dialog, IDC_FIXEDMB));
    EXPECT_FALSE(Checked(dialog, IDC_RESETOO));  // disabled controls keep their state

    Click(dialog, IDC_PRESET);
    EXPECT_FALSE(Checked(dialog, IDC_MANUAL));
    expectInput(dialog, true);
    Click(dialog, IDC_MANUAL);
    expectInput(dialog, false);
    Click(dialog, IDC_SLOMAGA);
    expectMethod(dialog, false);
    EXPECT_TRUE(Enabled(dialog, IDC_FIXEDMB));
    // The radio buttons, the save button's neighbour rules aside, are never disabled.
    for (int id : {IDC_SLOGAI, IDC_SLOMAGA, IDC_PRESET, IDC_MANUAL}) EXPECT_TRUE(Enabled(dialog, id)) << id;
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
  settings::Settings saved = SavedSettings();
  EXPECT_EQ(saved.bSlogai, 0);
  EXPECT_EQ(saved.bResetOO, 0);
  EXPECT_EQ(saved.bPreset, 0);
}

TEST_F(DialogWin32Test, SaveButtonIsDisabledWhileTheBoxShowsAnError) {
  WritePresets();
  WriteIni({"bSlogai=1"});
  int code = RunDialog(run_, [&](HWND dialog) {
    EXPECT_TRUE(Enabled(dialog, IDC_SAVE));
    Click(dialog, IDC_NORESET);  // the Slogai method refuses a no-reset machine
    EXPECT_EQ(ControlText(dialog, IDC_REPORT), sj<"ノーリセット機の判別は不可能です。">);
    EXPECT_FALSE(Enabled(dialog, IDC_SAVE));
    Click(dialog, IDC_NORESET);
    EXPECT_TRUE(Enabled(dialog, IDC_SAVE));
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
}

// Every value of a numeric edit's range shows whole: "999" (the widest value of every
// range) measured with the edit's own font fits the edit's formatting rectangle, and no
// part of that rectangle lies under the attached spin. The edit and its spin together stay
// inside the template's rectangle of the edit, at its place.
TEST_F(DialogWin32Test, EveryNumericEditShowsThreeDigitsClearOfItsSpin) {
  WritePresets();
  const struct {
    int edit, spin;
    RECT units;  // the edit in the template: x, y, width, height in dialog units
  } edits[] = {
      {IDC_MAX, IDC_MAX_SPIN, {64, 28, 24, 14}},     {IDC_CR, IDC_CR_SPIN, {51, 80, 24, 14}},
      {IDC_RANGE, IDC_RANGE_SPIN, {86, 80, 24, 14}}, {IDC_ADD, IDC_ADD_SPIN, {85, 211, 24, 14}},
      {IDC_HIGH, IDC_HIGH_SPIN, {85, 227, 24, 14}},  {IDC_LOW, IDC_LOW_SPIN, {85, 243, 24, 14}},
  };
  int code = RunDialog(run_, [&](HWND dialog) {
    for (const auto& e : edits) {
      SCOPED_TRACE(e.edit);
      HWND edit = GetDlgItem(dialog, e.edit);
      HWND spin = GetDlgItem(dialog, e.spin);
      ASSERT_EQ(reinterpret_cast<HWND>(SendMessageW(spin, UDM_GETBUDDY, 0, 0)), edit);
      RECT format{};
      SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
      // The spin in the edit's client coordinates; where it overlaps the text, it covers it.
      RECT spinRect{};
      GetWindowRect(spin, &spinRect);
      MapWindowPoints(nullptr, edit, reinterpret_cast<POINT*>(&spinRect), 2);
      LONG visibleRight = format.right;
      if (spinRect.left < format.right && spinRect.right > format.left && spinRect.top < format.bottom &&
          spinRect.bottom > format.top) {
        visibleRight = std::min(visibleRight, spinRect.left);
      }
      HDC dc = GetDC(edit);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0)));
      SIZE extent{};
      GetTextExtentPoint32W(dc, L"999", 3, &extent);
      SelectObject(dc, old);
      ReleaseDC(edit, dc);
      EXPECT_LE(extent.cx, visibleRight - format.left)
          << "\"999\" is " << extent.cx << " px wide; formatting rectangle " << format.left << ".." << format.right
          << ", spin " << spinRect.left << ".." << spinRect.right;

      RECT expected{e.units.left, e.units.top, e.units.left + e.units.right, e.units.top + e.units.bottom};
      MapDialogRect(dialog, &expected);
      RECT editWindow{}, spinWindow{}, both{};
      GetWindowRect(edit, &editWindow);
      GetWindowRect(spin, &spinWindow);
      UnionRect(&both, &editWindow, &spinWindow);
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&both), 2);
      // (The up-down control itself may end a little short of the template's right edge.)
      EXPECT_EQ(both.left, expected.left);
      EXPECT_EQ(both.top, expected.top);
      EXPECT_LE(both.right, expected.right);
    }
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
}

// ---------------------------------------------------------------------------
// Ending the dialog

TEST_F(DialogWin32Test, EnterDoesNothingAndTheCloseBoxEndsWithCodeOne) {
  WritePresets();
  int code = RunDialog(run_, [&](HWND dialog) {
    PostKey(GetDlgItem(dialog, IDC_CR), VK_RETURN);
    PostKey(dialog, VK_RETURN);
    Later([dialog] {
      EXPECT_TRUE(IsWindowVisible(dialog));
      PostMessageW(dialog, WM_CLOSE, 0, 0);  // the close box
    });
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(run_.boxes.empty());
}

TEST_F(DialogWin32Test, ClosingWritesEveryChoiceAndThePosition) {
  WritePresets();
  WriteIni({"lPosX=120", "lPosY=80", "nTestPlay=-5", "uMaxLine=3", "uMaxBet=-12"});
  int code = RunDialog(run_, [&](HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(ControlText(dialog, IDC_FIXEDMB), sj<"MAX-BETは12P固定">);
    Click(dialog, IDC_SLOGAI);
    Click(dialog, IDC_EVEN);
    PutText(dialog, IDC_HIGH, L"123");
    SetWindowPos(dialog, nullptr, 140, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
  std::string ini;
  ASSERT_TRUE(platform::ReadFileBytes(dir_ / L"reelbo.ini", ini));
  EXPECT_EQ(ini.rfind(sj<"[リール坊]\r\n">, 0), 0u);
  EXPECT_NE(ini.find("\r\nVersion=4.0\r\n"), std::string::npos);
  settings::Settings saved = SavedSettings();
  EXPECT_EQ(saved.lPosX, 140);
  EXPECT_EQ(saved.lPosY, 90);
  EXPECT_EQ(saved.bSlogai, 1);
  EXPECT_EQ(saved.bEven, 1);
  EXPECT_EQ(saved.uHigh, 123);
  EXPECT_EQ(saved.nTestPlay, -5);
  EXPECT_EQ(saved.uMaxLine, 3);
  EXPECT_EQ(saved.uMaxBet, 12);
}

TEST_F(DialogWin32Test, PositionOutsideEveryMonitorOpensOnTheNearestOne) {
  WritePresets();
  WriteIni({"lPosX=-30000", "lPosY=20000"});
  int code = RunDialog(run_, [&](HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    HMONITOR monitor = MonitorFromRect(&r, MONITOR_DEFAULTTONULL);
    ASSERT_NE(monitor, nullptr);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    EXPECT_EQ(r.left, info.rcWork.left);
    EXPECT_EQ(r.bottom, info.rcWork.bottom);
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
  EXPECT_GT(SavedSettings().lPosX, -30000);
}

TEST(ReachablePosition, KeepsAPositionThatTouchesAMonitor) {
  // Partly off the screen is the user's choice and stays.
  POINT p = win32::ReachablePosition({-100, 10}, SIZE{400, 500});
  EXPECT_EQ(p.x, -100);
  EXPECT_EQ(p.y, 10);
  // The extreme corners of the coordinate range do not overflow.
  p = win32::ReachablePosition({INT32_MAX, INT32_MIN}, SIZE{400, 500});
  RECT placed{p.x, p.y, p.x + 400, p.y + 500};
  EXPECT_NE(MonitorFromRect(&placed, MONITOR_DEFAULTTONULL), nullptr);
}

// What the dialog procedure passes on for each WM_COMMAND it receives.
TEST(CommandEvent, MapsTheWin32NotificationsOntoTheDialogsEvents) {
  const struct {
    int id;
    int code;
    ui::Event event;
  } cases[] = {
      {IDC_SLOGAI, BN_CLICKED, ui::Event::kClicked},
      {IDC_SAVE, BN_CLICKED, ui::Event::kClicked},
      {IDOK, BN_CLICKED, ui::Event::kClicked},  // the Enter key; the dialog ignores id 1
      {IDCANCEL, BN_CLICKED, ui::Event::kCancel},
      {IDC_ADD, EN_CHANGE, ui::Event::kEditChanged},
      {IDC_PRESET_LIST, CBN_SELENDOK, ui::Event::kSelectionConfirmed},
      {IDCANCEL, 1, ui::Event::kOther},
      {IDC_SLOGAI, BN_DOUBLECLICKED, ui::Event::kOther},
      {IDC_ADD, EN_SETFOCUS, ui::Event::kOther},
      {IDC_ADD, EN_UPDATE, ui::Event::kOther},
      {IDC_PRESET_LIST, CBN_SELCHANGE, ui::Event::kOther},
      {IDC_PRESET_LIST, CBN_SELENDCANCEL, ui::Event::kOther},
      {IDC_PRESET_LIST, CBN_DROPDOWN, ui::Event::kOther},
      {IDC_ADD, 0xFFFF, ui::Event::kOther},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(win32::CommandEvent(c.id, c.code), c.event) << "id " << c.id << " code " << c.code;
  }
}

// ---------------------------------------------------------------------------
// Saving

std::vector<ui::SaveFilePrompt> gPrompts;
fs::path gSaveAnswer;

std::optional<fs::path> AnswerSavePrompt(const ui::SaveFilePrompt& prompt) {
  gPrompts.push_back(prompt);
  if (gSaveAnswer.empty()) return std::nullopt;
  return gSaveAnswer;
}

// Cancels the save prompt as soon as it is up.
bool gPromptSeen = false;
void CALLBACK CancelSavePromptTimer(HWND, UINT, UINT_PTR id, DWORD) {
  HWND prompt = FindThreadWindow(IsSavePrompt);
  if (prompt == nullptr) return;
  KillTimer(nullptr, id);
  gPromptSeen = true;
  PostMessageW(prompt, WM_COMMAND, IDCANCEL, 0);
}

TEST_F(DialogWin32Test, TheSaveDialogsLibraryIsLoadedOnlyForTheFirstSavePrompt) {
  WritePresets();
  WriteIni({"bSlogai=1"});
  gPromptSeen = false;
  int code = RunDialog(run_, [&](HWND dialog) {
    EXPECT_EQ(GetModuleHandleW(L"comdlg32.dll"), nullptr) << "loaded before any save";
    SetTimer(nullptr, 0, 50, CancelSavePromptTimer);
    Click(dialog, IDC_SAVE);  // returns once the real prompt has been cancelled
    EXPECT_TRUE(gPromptSeen);
    EXPECT_NE(GetModuleHandleW(L"comdlg32.dll"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(dialog));  // the prompt's owner is usable again
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(run_.boxes.empty());
  size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.path().extension() == ".txt";
  EXPECT_EQ(files, 0u);
}

TEST_F(DialogWin32Test, SaveWritesTheExactReportBytes) {
  WritePresets();
  WriteIni({"bSlogai=1"});
  const fs::path target = dir_ / L"判別手順 ü.txt";
  ASSERT_TRUE(platform::WriteFileReplacing(target, std::string(20000, 'x')));  // longer than the report
  win32::gSavePromptForTests = AnswerSavePrompt;
  gPrompts.clear();
  HWND shown = nullptr;
  int code = RunDialog(run_, [&](HWND dialog) {
    shown = dialog;
    gSaveAnswer = target;
    Click(dialog, IDC_SAVE);
    gSaveAnswer.clear();  // cancelled: nothing happens
    Click(dialog, IDC_SAVE);
    gSaveAnswer = dir_ / L"no such folder" / L"x.txt";
    Click(dialog, IDC_SAVE);  // fails: an error box owned by the dialog
    PostKey(dialog, VK_ESCAPE);
  });
  EXPECT_EQ(code, 1);
  std::string saved;
  ASSERT_TRUE(platform::ReadFileBytes(target, saved));
  EXPECT_SAME_TEXT(saved, testsupport::ReadTestData("golden/slogai_256_100_97_e0_r1.txt"));
  ASSERT_EQ(gPrompts.size(), 3u);
  EXPECT_STREQ(gPrompts[0].title, sj<"判別手順の保存">);
  const wchar_t filters[] = L"Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";  // + the final NUL
  EXPECT_EQ(win32::SaveFilterList(gPrompts[0]), std::wstring(filters, std::size(filters)));
  ASSERT_EQ(run_.boxes.size(), 1u);
  EXPECT_EQ(run_.boxes[0].text, sj<"保存に失敗しました。">);
  EXPECT_EQ(run_.boxes[0].owner, shown);
  EXPECT_FALSE(fs::exists(dir_ / L"no such folder"));
}

}  // namespace
