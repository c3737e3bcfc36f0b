// The operations the main dialog performs on its window and controls, in the dialog's
// own terms. The Win32 host implements them on the real dialog, the web host on the
// page's elements, and an in-memory host serves the tests.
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

#include "platform/files.h"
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
  kNone,    // no window: holds up the whole program (start-up errors, before the dialog shows)
  kDialog,  // the dialog, which takes no input while the box is shown
};

class DialogHost {
 public:
  virtual ~DialogHost() = default;

  // --- check boxes and radio buttons ---

  // Checks or unchecks a check box or radio button. Checking a radio button unchecks its
  // partner (1001/1002, 1021/1020). Reports nothing back to the dialog.
  virtual void SetCheck(int id, bool checked) = 0;
  // True when the control is checked.
  virtual bool IsChecked(int id) const = 0;

  // --- spin controls; ids are the spins' own ids (ui::kSpinControls) ---

  // Sets the range of values the spin holds. Leaves the edit's text as it is.
  virtual void SetSpinRange(int spinId, int32_t lower, int32_t upper) = 0;
  // Sets the value, clamped into the range, and writes it into the spin's edit as plain
  // decimal digits without separators. Like any change of that edit's text, the rewrite
  // reports ui::OnCommand(host, record, editId, Event::kEditChanged) before this returns.
  virtual void SetSpinValue(int spinId, int32_t value) = 0;
  // Reads the spin's edit: a whole number within the range becomes the value and is
  // returned valid; any other text (an empty one too) returns the last valid value with
  // valid false. Reports nothing back to the dialog.
  virtual SpinReading ReadSpin(int spinId) = 0;

  // --- texts (Shift-JIS) ---

  // Sets a control's text, or the window's title for kDialogWindowId. A new text in one of
  // the numeric edits reports Event::kEditChanged as typing does; the report box 1000
  // reports nothing the dialog acts on, and holds at least 10042 bytes.
  virtual void SetText(int id, const char* text) = 0;
  // A control's whole text, or the window's title for kDialogWindowId. For the preset
  // selector 1022 it is the selected entry's text, empty when none.
  virtual std::string Text(int id) const = 0;

  // --- enabling ---

  // Enables or disables a control. A disabled control keeps its check or value, and the
  // dialog can still read it; only the user cannot change it.
  virtual void Enable(int id, bool enabled) = 0;

  // --- the preset selector ---

  // The sorted drop-down list 1022, through which the presets are loaded and read.
  virtual presets::PresetSelector& PresetList() = 0;

  // --- the window ---

  // The window's top-left corner on the screen.
  virtual WindowPosition Position() const = 0;
  // Moves the window's top-left corner there; its size and its place among the other
  // windows stay. The dialog does not check the position against the screen.
  virtual void MoveTo(WindowPosition position) = 0;

  // Shows an error message with the system's usual caption and error sign and a single
  // OK button; returns once the user has closed it. ErrorBoxOwner says what it blocks.
  virtual void ShowError(const char* text, ErrorBoxOwner owner) = 0;

  // Asks the user for the file to save the report in, as the prompt describes. Returns
  // the confirmed path, or nothing when the user cancelled. The dialog takes no input
  // while the prompt is open.
  virtual std::optional<std::filesystem::path> PromptSaveFile(const SaveFilePrompt& prompt) = 0;

  // The files the report is saved to: the disk unless the host keeps its own.
  virtual platform::Files& FileStore() { return platform::DiskFiles(); }

  // Ends the dialog with an end code: the host closes the window, calls ui::OnDestroy
  // once it is gone and returns the code from the dialog's run.
  virtual void EndDialog(int code) = 0;
};

}  // namespace ui
