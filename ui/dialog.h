// The main dialog's behaviour: start-up, the notification filter, the enabling rules and
// the mapping between the settings record and the controls. The host calls OnInitDialog,
// OnCommand and OnDestroy; everything else is called from here and from ui/procedure.h.
#pragma once

#include "settings/settings.h"
#include "ui/dialog_host.h"

namespace ui {

// The one settings record of the process, loaded at start-up and saved on closing.
extern settings::Settings gSettings;

// End codes of the dialog, which the program returns as its exit code.
constexpr int kEndClosed = 1;       // closed by the user
constexpr int kEndPresetError = 0;  // the preset file could not be loaded

// --- notifications from the host ---

// WM_INITDIALOG: titles the window, loads the settings, moves the window, fills the
// controls (which may end the dialog with kEndPresetError after an error box) and sets
// the initialised mark. Returns true (the host lets the system place the focus).
bool OnInitDialog(DialogHost& host);

// WM_COMMAND with the control (or command) id and the notification code. Ignored while
// the initialised mark is absent. Id 2 with code 0 ends the dialog with kEndClosed;
// relevant control changes run Refresh; the save button runs SaveProcedure.
void OnCommand(DialogHost& host, int id, int code);

// WM_DESTROY: reads the controls into gSettings, writes the INI file, releases the
// presets and removes the initialised mark.
void OnDestroy(DialogHost& host);

// --- steps, callable on their own ---

// Copies gSettings into the controls, loads the preset file into the selector and ends
// with a first Refresh. On a preset-file error: error box, EndDialog(kEndPresetError),
// and the input controls are left unfilled (ReadControls then keeps their settings).
void InitControls(DialogHost& host);

// Repairs invalid spin texts, shows the report (or its error message) in the report box,
// enables the save button when a report is shown, and re-applies UpdateEnabling.
void Refresh(DialogHost& host);

// Enables and disables the controls by the method, input and drop-only states.
void UpdateEnabling(DialogHost& host);

// Copies every control into gSettings. The input controls (preset radio, selector,
// no-reset check, add and subtract values) are skipped when InitControls did not fill
// them, so their settings keep what the INI file held.
void ReadControls(DialogHost& host);

// The path of preset.dat: in the directory of the program file.
std::filesystem::path PresetFilePath();

}  // namespace ui
