// The operations the main dialog performs on its window and controls. The Win32 host
// implements them on the real dialog; an in-memory host serves the tests.
//
// Two directions, kept apart: the dialog code calls these operations down into the host;
// the host reports control changes up by calling ui::OnInitDialog, ui::OnCommand and
// ui::OnDestroy (ui/dialog.h) with the dialog's record, which it owns for as long as the
// dialog lives. Every id below is a control id of ui/control_ids.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "presets/presets.h"

namespace ui {

// Addresses the dialog window itself in SetText and Text: its title bar text.
constexpr int kDialogWindowId = 0;

// What a control reports to ui::OnCommand. Each host maps its own notifications onto
// these; the dialog decides by the event and the control id alone.
enum class Event {
  kClicked,             // a push button, check box or radio button was clicked
  kEditChanged,         // an edit's text changed: typed, pasted, or rewritten by its spin
  kEditLeft,            // the user left an edit (it lost the focus, or Enter confirmed it)
  kSelectionConfirmed,  // an entry of the preset selector was chosen
  kCancel,              // the user ends the dialog (the Esc key, the close box)
  kOther,               // anything else a control reports; the dialog ignores it
};

// A spin control's reading: the value parsed from its buddy's text, or, when that text
// is not a whole number within the range, the last valid value with valid false.
struct SpinReading {
  int32_t value = 0;
  bool valid = false;
};

// The dialog window's top-left corner in screen pixels.
struct WindowPosition {
  int32_t x = 0;
  int32_t y = 0;
};

// One file type of the save prompt: the text shown and its pattern.
struct FileType {
  const char* description;
  const char* pattern;
};

// Everything the save-file prompt shows and enforces; the host maps it onto the system's
// dialog and decides nothing itself.
struct SaveFilePrompt {
  const char* title;             // caption of the prompt
  const FileType* fileTypes;     // in this order; the first is preselected
  int fileTypeCount;
  const char* defaultExtension;  // without dot; added when the user types a name without one
  bool confirmOverwrite;         // ask before an existing file is replaced
  bool hideReadOnly;             // no read-only check box
  size_t nameBufferSize;         // bytes for the chosen name (the name starts empty)
};

// Where an error box belongs.
enum class ErrorBoxOwner {
  kNone,    // no owner, task-modal: start-up errors, shown before the dialog is visible
  kDialog,  // owned by the dialog (disables it while shown)
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // --- check boxes and radio buttons ---

  // Checks or unchecks a check box or radio button. Checking a radio button also
  // unchecks its partner (1001/1002, 1021/1020), as CheckRadioButton does. Raises no
  // notification (BM_SETCHECK).
  virtual void SetCheck(int id, bool checked) = 0;
  // True when the control is checked (BM_GETCHECK == BST_CHECKED).
  virtual bool IsChecked(int id) const = 0;

  // --- spin (up-down) controls; ids are the spins' own ids (1010, 1025, ...) ---

  // Sets the range (UDM_SETRANGE). Does not rewrite the buddy.
  virtual void SetSpinRange(int spinId, int32_t lower, int32_t upper) = 0;
  // Sets the value, clamped into the range (UDM_SETPOS): rewrites the buddy's text as
  // plain decimal digits without separators, and that rewrite raises the buddy's change
  // synchronously: ui::OnCommand(host, record, buddyId, Event::kEditChanged) runs before
  // this returns.
  virtual void SetSpinValue(int spinId, int32_t value) = 0;
  // Parses the buddy's current text (UDM_GETPOS): a whole number within the range
  // becomes the value and is returned valid; any other text (an empty one too) returns
  // the last valid value with valid false. Raises no notification.
  virtual SpinReading ReadSpin(int spinId) = 0;

  // --- texts ---

  // Sets a control's text, or the window title for kDialogWindowId (SetWindowTextA).
  // Setting an edit's text raises its kEditChanged as Win32 does; the dialog ignores it
  // for the report box 1000. The report box must accept at least 10042 bytes.
  virtual void SetText(int id, const char* text) = 0;
  // A control's text, or the window title for kDialogWindowId (GetWindowTextA, whole).
  // For the preset selector 1022 it is the selected entry's text, empty when none.
  virtual std::string Text(int id) const = 0;

  // --- enabling ---

  // Enables or disables a control (EnableWindow). Disabled controls keep their checks
  // and values and can still be read.
  virtual void Enable(int id, bool enabled) = 0;

  // --- the preset selector ---

  // The sorted drop-down list 1022, through which the presets are loaded and read.
  virtual presets::PresetSelector& PresetList() = 0;

  // --- the window ---

  // The window's top-left corner (GetWindowRect).
  virtual WindowPosition Position() const = 0;
  // Moves the window's top-left corner; size and stacking order stay (SetWindowPos with
  // SWP_NOSIZE | SWP_NOZORDER). The position is not checked against the screen.
  virtual void MoveTo(WindowPosition position) = 0;

  // Shows a message box with the text, the system's default caption, the error icon and
  // an OK button (MessageBoxA with MB_ICONERROR; MB_TASKMODAL when owner is kNone).
  // Returns when the user has closed it.
  virtual void ShowError(const char* text, ErrorBoxOwner owner) = 0;

  // Shows the save-file prompt owned by the dialog (GetSaveFileNameA with the given
  // title, filter list, default extension, OFN_OVERWRITEPROMPT and OFN_HIDEREADONLY as
  // asked). Returns the confirmed path, or nothing when the user cancelled.
  virtual std::optional<std::filesystem::path> PromptSaveFile(const SaveFilePrompt& prompt) = 0;

  // Ends the modal dialog with an end code (EndDialog). The host destroys the dialog
  // afterwards and then calls ui::OnDestroy; the run returns the code.
  virtual void EndDialog(int code) = 0;

  // --- the initialised mark (window property "initialized" with value 1) ---

  virtual void SetInitializedMark() = 0;      // SetPropA
  virtual bool HasInitializedMark() const = 0;  // GetPropA != null
  virtual void RemoveInitializedMark() = 0;   // RemovePropA
};

}  // namespace ui
