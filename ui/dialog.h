// The main dialog's behaviour: start-up, the notification filter, the enabling rules and
// the mapping between the settings record and the controls. The host calls OnInitDialog,
// OnCommand and OnDestroy; everything else is called from here and from ui/procedure.h.
#pragma once

#include "presets/presets.h"
#include "settings/settings.h"
#include "ui/dialog_host.h"

namespace ui {

// When a numeric edit whose text is no valid number gets its spin's last valid value back.
enum class TextRepair {
  // At the next Refresh, which the text's own change runs: the Win32 dialog's way.
  kAtOnce,
  // Once the user leaves the edit or acts on any other control. While the user types, a
  // text that is no valid number (an empty box, a lone "-", a number out of range) leaves
  // the report as it was, no longer current, so the next digit is never added to a value
  // the user did not type. The page's way.
  kWhenLeft,
};

// The dialog's own record. The host owns one for each dialog it runs, from before
// OnInitDialog until after OnDestroy, and passes it to every call; nothing of the dialog
// lives anywhere else, so two dialogs (or two test runs) never share state.
struct DialogRecord {
  // Loaded at start-up, read back from the controls before every generation, saved on
  // closing.
  settings::Settings settings;
  // Set once InitControls has given the input controls (the input radio pair, the
  // selector, the no-reset check and the three value spins) their values. After a
  // preset-file error they hold nothing the user chose, so ReadControls leaves the
  // settings they stand for as the INI file held them.
  bool inputControlsFilled = false;
  // The machines behind the preset selector's entries, from InitControls until OnDestroy.
  presets::PresetStore presets;
  // Chosen by the host before OnInitDialog.
  TextRepair repair = TextRepair::kAtOnce;
  // False while the report box shows the report of values the edits no longer hold
  // (TextRepair::kWhenLeft, an edit waiting for a valid number); true after every report
  // or message shown.
  bool reportCurrent = true;
  // The one-line summary of what the report box shows (report::SummaryLine, or the
  // message of the failure), Shift-JIS; set with it.
  std::string summary;
};

// End codes of the dialog, which the program returns as its exit code.
constexpr int kEndClosed = 1;       // closed by the user
constexpr int kEndPresetError = 0;  // the preset file could not be loaded

// --- notifications from the host ---

// WM_INITDIALOG: titles the window, loads the settings into the record, moves the window,
// fills the controls (which may end the dialog with kEndPresetError after an error box)
// and sets the initialised mark. Returns true (the host lets the system place the focus).
bool OnInitDialog(DialogHost& host, DialogRecord& dialog);

// WM_COMMAND with the control id and what it reports. Ignored while the initialised mark
// is absent. Event::kCancel ends the dialog with kEndClosed; relevant control changes run
// Refresh; a click on the save button runs SaveProcedure; leaving a numeric edit runs
// Refresh when a text waits for its repair (TextRepair::kWhenLeft); everything else is
// ignored.
void OnCommand(DialogHost& host, DialogRecord& dialog, int id, Event event);

// WM_DESTROY: reads the controls into the record, writes the INI file, releases the
// presets and removes the initialised mark.
void OnDestroy(DialogHost& host, DialogRecord& dialog);

// --- steps, callable on their own ---

// Copies the record's settings into the controls, loads the preset file into the selector
// and ends with a first Refresh. On a preset-file error: error box,
// EndDialog(kEndPresetError), and the input controls are left unfilled (ReadControls then
// keeps their settings).
void InitControls(DialogHost& host, DialogRecord& dialog);

// Repairs invalid spin texts, shows the report (or its error message) in the report box,
// enables the save button when a report is shown, and re-applies UpdateEnabling.
void Refresh(DialogHost& host, DialogRecord& dialog);

// Refresh after the user changed a numeric edit's text. With TextRepair::kWhenLeft and a
// text that is no valid number in any numeric edit, nothing is repaired or generated:
// the report box keeps its text and reportCurrent becomes false. Otherwise Refresh.
void RefreshTyped(DialogHost& host, DialogRecord& dialog);

// Enables and disables the controls by the method, input and drop-only states.
void UpdateEnabling(DialogHost& host);

// Copies every control into the record's settings. The input controls (preset radio,
// selector, no-reset check, add and subtract values) are skipped when InitControls did not
// fill them, so their settings keep what the INI file held.
void ReadControls(DialogHost& host, DialogRecord& dialog);

// True for the six numeric edits, each with a spin control attached (the report box is
// an edit too, but not one of these).
bool IsNumericEdit(int id);

}  // namespace ui
