// The main dialog's own record: everything the dialog keeps between notifications. The
// report's procedures (ui/procedure.h) take it as ui/dialog.h's ReadControls fills it.
#pragma once

#include <string>

#include "presets/presets.h"
#include "settings/settings.h"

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
  // The selector's selected entry as ReadControls last found it: its machine (null when
  // nothing is selected) and its text, cut at a whole character to 255 bytes. The
  // machine lives in presets, so the pointer is cleared whenever the presets are freed.
  const presets::PresetChoice* presetChoice = nullptr;
  std::string presetText;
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

}  // namespace ui
