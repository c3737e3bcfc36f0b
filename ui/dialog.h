// The main dialog's behaviour: start-up, the notification filter, the enabling rules and
// the mapping between the settings record and the controls. The host calls OnInitDialog,
// OnCommand and OnDestroy; everything else is called from here and from ui/procedure.h.
#pragma once

#include "presets/presets.h"
#include "settings/settings.h"
#include "ui/control_ids.h"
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
  // The initialised mark: set at the end of OnInitDialog, cleared by OnDestroy. While it
  // is clear, OnCommand ignores every notification, so the changes that filling the
  // controls reports start no generation.
  bool initialized = false;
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

// One numeric edit with its spin control, and the setting it holds.
struct SpinControl {
  int spinId;
  int editId;                          // the spin's buddy, which shows its value
  int32_t settings::Settings::*field;  // the setting, whose key in settings::kKeys gives the range
  settings::SpinRange range;
  bool machineData;  // one of the machine data's values, filled once the presets are loaded
};

namespace detail {
constexpr SpinControl Spin(int spinId, int editId, int32_t settings::Settings::*field, bool machineData) {
  return {spinId, editId, field, settings::SpinRangeOf(field), machineData};
}
}  // namespace detail

// Every spin of the dialog, in the order Refresh repairs them. Hosts that keep the spins'
// state themselves (the web page, the tests' in-memory dialog) and the Win32 host's layout
// take the spins and their edits from here.
inline constexpr SpinControl kSpinControls[] = {
    detail::Spin(IDC_MAX_SPIN, IDC_MAX, &settings::Settings::uMax, false),
    detail::Spin(IDC_CR_SPIN, IDC_CR, &settings::Settings::uCR, false),
    detail::Spin(IDC_RANGE_SPIN, IDC_RANGE, &settings::Settings::uRange, false),
    detail::Spin(IDC_ADD_SPIN, IDC_ADD, &settings::Settings::uAdd, true),
    detail::Spin(IDC_HIGH_SPIN, IDC_HIGH, &settings::Settings::uHigh, true),
    detail::Spin(IDC_LOW_SPIN, IDC_LOW, &settings::Settings::uLow, true),
};

// The spin whose edit is editId, or null: the report box and every other control are no
// numeric edit.
const SpinControl* SpinOfEdit(int editId);

// The other button of a radio pair (1001 with 1002, 1021 with 1020); 0 for any other id.
int RadioPartner(int id);

// End codes of the dialog, which the program returns as its exit code.
constexpr int kEndClosed = 1;       // closed by the user
constexpr int kEndPresetError = 0;  // the preset file could not be loaded

// --- notifications from the host ---

// The dialog's creation: titles the window, loads the settings into the record, moves the window,
// fills the controls (which may end the dialog with kEndPresetError after an error box)
// and sets the initialised mark. Returns true (the host lets the system place the focus).
bool OnInitDialog(DialogHost& host, DialogRecord& dialog);

// A control reports an event. Ignored while the initialised mark is clear.
// Event::kCancel ends the dialog with kEndClosed; relevant control changes run Refresh; a
// click on the save button runs SaveProcedure; leaving a numeric edit runs Refresh when a
// text waits for its repair (TextRepair::kWhenLeft); everything else is ignored.
void OnCommand(DialogHost& host, DialogRecord& dialog, int id, Event event);

// The dialog's window is gone: reads the controls into the record, writes the INI file, releases the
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
