// The main dialog on real Win32 controls: ui::DialogHost implemented on the dialog made
// from template 101, and the modal run of that dialog. The host only maps operations to
// Win32; every decision is the dialog code's (ui/dialog.h).
#pragma once

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>

#include "presets/presets.h"
#include "ui/dialog.h"
#include "ui/dialog_host.h"

namespace win32 {

// The sorted drop-down list 1022 (CBS_SORT) as the preset loader's selector. Entries are
// sorted by the control itself, in the user's locale and without regard to letter case.
class ComboPresetList : public presets::PresetSelector {
 public:
  void Attach(HWND combo) { combo_ = combo; }
  int AddSorted(const char* text) override;
  bool SetItemData(int position, presets::PresetChoice* choice) override;
  void Select(int position) override;
  int Selected() const override;
  int Count() const override;
  presets::PresetChoice* ItemData(int position) const override;
  std::string ItemText(int position) const override;
  void Reset() override;

 private:
  HWND combo_ = nullptr;
};

class Win32DialogHost : public ui::DialogHost {
 public:
  // Binds the host to the dialog window; called first thing in WM_INITDIALOG, when the
  // template's controls exist. Their handles are looked up here once: every lookup by id
  // asks the window system for the dialog's whole list of children.
  void Attach(HWND dialog);
  HWND Window() const { return dialog_; }
  // The dialog (ui::kDialogWindowId) or its control of that id; null for none.
  HWND Control(int id) const;
  // The dialog's record, owned here for the life of the dialog.
  ui::DialogRecord& Record() { return record_; }

  void SetCheck(int id, bool checked) override;
  bool IsChecked(int id) const override;
  void SetSpinRange(int spinId, int32_t lower, int32_t upper) override;
  void SetSpinValue(int spinId, int32_t value) override;
  ui::SpinReading ReadSpin(int spinId) override;
  void SetText(int id, const char* text) override;
  std::string Text(int id) const override;
  void Enable(int id, bool enabled) override;
  presets::PresetSelector& PresetList() override { return presetList_; }
  ui::WindowPosition Position() const override;
  // Moves the window to the position; a window that would lie entirely outside every
  // monitor (a saved position from a monitor since removed) is placed on the nearest
  // monitor's work area instead, so the dialog can always be reached.
  void MoveTo(ui::WindowPosition position) override;
  void ShowError(const char* text, ui::ErrorBoxOwner owner) override;
  std::optional<std::filesystem::path> PromptSaveFile(const ui::SaveFilePrompt& prompt) override;
  void EndDialog(int code) override;

 private:
  // Ids 1000 to 1039 hold every control of the template that has an id.
  static constexpr int kFirstControlId = 1000;
  static constexpr int kControlIdCount = 40;

  HWND dialog_ = nullptr;
  HWND controls_[kControlIdCount] = {};
  ComboPresetList presetList_;
  ui::DialogRecord record_;
};

// What a WM_COMMAND with this control id and notification code reports to the dialog:
// IDCANCEL as a click (the Esc key, the close box) is Event::kCancel; BN_CLICKED, EN_CHANGE
// and CBN_SELENDOK are a click, an edit's change and a confirmed selection; every other
// code is Event::kOther.
ui::Event CommandEvent(int id, int code);

// The filter list of a save prompt in GetSaveFileNameW's form: description and pattern
// pairs, each NUL-terminated, ending in an extra NUL.
std::wstring SaveFilterList(const ui::SaveFilePrompt& prompt);

// Where a window of the given size is placed when asked for its top-left corner at
// position: the position itself when the rectangle touches any monitor; otherwise inside
// the work area of the monitor nearest to it.
POINT ReachablePosition(ui::WindowPosition position, SIZE size);

// The dialog procedure of template 101: WM_INITDIALOG, WM_COMMAND and WM_DESTROY go to
// the dialog code; every other message gets default handling. lParam of WM_INITDIALOG
// is the Win32DialogHost, which must outlive the dialog.
INT_PTR CALLBACK MainDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Runs the main dialog modally from template 101 of the module, with no owner, and
// returns its end code (1 after a normal close, 0 after a preset-file error); -1 when the
// dialog could not be created. The common controls must be registered first.
int RunMainDialog(HINSTANCE instance);

// Registers the common control classes the template uses (the up-down control).
void RegisterCommonControls();

// The save prompt comes from the common dialog library, which is loaded when the prompt
// is first asked for, not at start (it brings several more libraries along): a run that
// never saves never loads it. Without the library the prompt counts as cancelled.
//
// Test seam: when set, PromptSaveFile calls this instead of showing the system dialog.
using SavePromptFunction = std::optional<std::filesystem::path> (*)(const ui::SaveFilePrompt&);
extern SavePromptFunction gSavePromptForTests;

}  // namespace win32
