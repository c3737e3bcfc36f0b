/*
 * Moves the user's choices between the settings record and the dialog's controls, and redraws the
 * report whenever an input changes. OnInitDialog loads the settings and has InitControls fill the
 * controls and draw the first report; until it raises the initialized flag, OnCommand drops every
 * notification. After that, input events lead to Refresh, which repairs invalid numbers, copies
 * the controls into the record with ReadControls, shows the procedure and updates which controls
 * are enabled. OnDestroy reads the controls a last time before it saves the settings and frees the
 * presets.
 */
#include "ui/dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/sjis.h"
#include "presets/presets.h"
#include "reelbo_version.h"
#include "ui/control_ids.h"
#include "ui/procedure.h"

namespace ui {

namespace {

// The place of a setting's spin in kSpinControls; a field without one runs past the
// table's end, which no constant expression may, so it does not compile.
constexpr size_t SpinIndex(int32_t settings::Settings::*field) {
  size_t i = 0;
  while (kSpinControls[i].field != field) ++i;
  return i;
}

template <int32_t settings::Settings::*Field>
void InitSpin(DialogHost& host, const settings::Settings& s) {
  // Being constexpr, this forces SpinIndex to run at compile time, which is what turns a field
  // without a spin into a build error.
  constexpr const SpinControl& spin = kSpinControls[SpinIndex(Field)];
  host.SetSpinRange(spin.spinId, spin.range.lower, spin.range.upper);
  host.SetSpinValue(spin.spinId, s.*Field);
}

// The value a spin stands for: the low 16 bits of its reading, also when the reading is
// invalid (it then carries the last valid value).
int32_t SpinValue(DialogHost& host, int spinId) {
  // The mask works on the unsigned value, so the result lies in 0..65535 and is never negative: a
  // reading of -1 would give 65535.
  return static_cast<int32_t>(static_cast<uint32_t>(host.ReadSpin(spinId).value) & 0xFFFFu);
}

int32_t Flag(DialogHost& host, int id) { return host.IsChecked(id) ? 1 : 0; }

// A control text of at most maxBytes, cut at a whole character.
std::string TextUpTo(const std::string& text, size_t maxBytes) {
  return text.substr(0, platform::SjisCutLength(text.data(), text.size(), maxBytes));
}

// Fills the label's "%d" with the MAX-BET count. Only "%d" and "%%" are conversions; any
// other '%' stays as written, so a label text can never reach printf as a format.
std::string FormatMaxBetLabel(const std::string& label, int32_t maxBet) {
  std::string out;
  for (size_t i = 0; i < label.size(); ++i) {
    // With 11, "%dP" becomes "11P" and "%%" becomes "%"; a '%' that ends the text has no partner
    // and is copied below.
    if (label[i] == '%' && i + 1 < label.size()) {
      if (label[i + 1] == 'd') {
        out += std::to_string(maxBet);
        ++i;
        continue;
      }
      if (label[i + 1] == '%') {
        out += '%';
        ++i;
        continue;
      }
    }
    out += label[i];
    // Keep the trail byte of a two-byte character with its lead (it may be 0x25).
    if (platform::IsSjisLeadByte(static_cast<unsigned char>(label[i])) && i + 1 < label.size()) {
      out += label[++i];
    }
  }
  return out;
}

// A new check box or radio button must be listed here, or clicking it leaves the report as it was.
bool IsRefreshingClick(int id) {
  switch (id) {
    case IDC_SLOGAI: case IDC_SLOMAGA: case IDC_EVEN: case IDC_SCOPE: case IDC_FIXEDMB:
    case IDC_MANUAL: case IDC_PRESET: case IDC_NORESET:
    case IDC_RESETOO: case IDC_RESETSS: case IDC_MORNING:
      return true;
    default:
      return false;
  }
}


}  // namespace

// ---------------------------------------------------------------------------
// Start-up and closing

bool OnInitDialog(DialogHost& host, DialogRecord& dialog) {
  // Lowered first, because filling the controls can raise change notifications while the record is
  // only partly shown.
  dialog.initialized = false;
  dialog.inputControlsFilled = false;
  char title[256];
  std::snprintf(title, sizeof title, sj<"リール坊%d号">, REELBO_VERSION_MAJOR);
  host.SetText(kDialogWindowId, title);
  settings::LoadSettings(dialog.settings);
  host.MoveTo({dialog.settings.lPosX, dialog.settings.lPosY});
  InitControls(host, dialog);
  dialog.initialized = true;
  return true;
}

void InitControls(DialogHost& host, DialogRecord& dialog) {
  settings::Settings& s = dialog.settings;
  host.SetCheck(s.bSlogai ? IDC_SLOGAI : IDC_SLOMAGA, true);
  InitSpin<&settings::Settings::uMax>(host, s);
  host.SetCheck(IDC_EVEN, s.bEven != 0);
  host.SetCheck(IDC_SCOPE, s.bScope != 0);
  InitSpin<&settings::Settings::uCR>(host, s);
  InitSpin<&settings::Settings::uRange>(host, s);
  host.SetCheck(IDC_RESETOO, s.bResetOO != 0);
  host.SetCheck(IDC_FIXEDMB, s.bFixedMB != 0);
  host.SetCheck(IDC_RESETSS, s.bResetSS != 0);
  host.SetCheck(IDC_MORNING, s.bMorning != 0);

  s.uMaxBet = settings::HeldValue(s.uMaxBet, settings::Held::kAbsolute);
  // The control's own text is the pattern and is replaced by the result, so its "%d" is there only
  // for a window's first fill.
  host.SetText(IDC_FIXEDMB,
               FormatMaxBetLabel(TextUpTo(host.Text(IDC_FIXEDMB), 255), s.uMaxBet).c_str());

  presets::PresetSelector& list = host.PresetList();
  presets::FreePresets(dialog.presets, list);
  // The pointer comes from the list's item data, so it is dropped together with the presets.
  dialog.presetChoice = nullptr;
  if (const char* error = presets::LoadPresets(dialog.presets, list, presets::PresetFilePath(), s.szPreset)) {
    // Leaving here keeps inputControlsFilled false, so the ReadControls call in OnDestroy does not
    // overwrite the loaded machine values and preset choice with those of unfilled controls.
    host.ShowError(error, ErrorBoxOwner::kNone);
    host.EndDialog(kEndPresetError);
    return;
  }
  // Without a selected entry the dialog falls back to manual input. UpdateEnabling does not touch
  // IDC_PRESET, so that button stays disabled.
  if (list.Selected() < 0) {
    host.Enable(IDC_PRESET, false);
    host.Enable(IDC_PRESET_LIST, false);
    s.bPreset = 0;
  }
  host.SetCheck(s.bPreset ? IDC_PRESET : IDC_MANUAL, true);
  host.SetCheck(IDC_NORESET, s.bNoReset != 0);
  InitSpin<&settings::Settings::uAdd>(host, s);
  InitSpin<&settings::Settings::uHigh>(host, s);
  InitSpin<&settings::Settings::uLow>(host, s);
  // Must come before Refresh, whose ReadControls would otherwise skip the machine values and the
  // preset choice.
  dialog.inputControlsFilled = true;
  Refresh(host, dialog);
}

void OnDestroy(DialogHost& host, DialogRecord& dialog) {
  ReadControls(host, dialog);
  settings::SaveSettings(dialog.settings);
  // Follows ReadControls, which still takes the selected entry's text and data from the list.
  presets::FreePresets(dialog.presets, host.PresetList());
  dialog.presetChoice = nullptr;
  dialog.initialized = false;
}

// ---------------------------------------------------------------------------
// Notifications

void OnCommand(DialogHost& host, DialogRecord& dialog, int id, Event event) {
  if (!dialog.initialized) return;
  switch (event) {
    case Event::kCancel:
      host.EndDialog(kEndClosed);
      break;
    case Event::kClicked:
      if (IsRefreshingClick(id)) Refresh(host, dialog);
      else if (id == IDC_SAVE) {
        // The record can lag behind the controls, for instance while RefreshTyped holds back an
        // invalid text.
        ReadControls(host, dialog);
        SaveProcedure(host, dialog);
      }
      break;
    case Event::kEditChanged:
      if (IsNumericEdit(id)) RefreshTyped(host, dialog);
      break;
    case Event::kEditLeft:
      // Catches up on a refresh that RefreshTyped put off; Refresh then replaces the invalid text
      // with the last valid value.
      if (IsNumericEdit(id) && !dialog.reportCurrent) Refresh(host, dialog);
      break;
    case Event::kSelectionConfirmed:
      if (id == IDC_PRESET_LIST) Refresh(host, dialog);
      break;
    case Event::kOther:
      break;
  }
}

void Refresh(DialogHost& host, DialogRecord& dialog) {
  for (const SpinControl& spin : kSpinControls) {
    SpinReading reading = host.ReadSpin(spin.spinId);
    // The rewrite raises the buddy's change notification, which runs a nested Refresh
    // that finds every text valid.
    if (!reading.valid) host.SetSpinValue(spin.spinId, reading.value);
  }
  // Runs after the repairs, so the record and the visible numbers agree when the report is made.
  ReadControls(host, dialog);
  bool shown = ShowProcedure(host, dialog, IDC_REPORT);
  host.Enable(IDC_SAVE, shown);
  UpdateEnabling(host);
}

// With kWhenLeft, a single invalid spin text holds back the whole refresh, so a half-typed number
// is not rewritten under the user's cursor. In any other mode Refresh repairs it at once.
void RefreshTyped(DialogHost& host, DialogRecord& dialog) {
  if (dialog.repair == TextRepair::kWhenLeft) {
    for (const SpinControl& spin : kSpinControls) {
      if (!host.ReadSpin(spin.spinId).valid) {
        dialog.reportCurrent = false;
        return;
      }
    }
  }
  Refresh(host, dialog);
}

// Works from the buttons' present state, not from the settings record, so it can run after any
// change.
void UpdateEnabling(DialogHost& host) {
  const bool slogai = host.IsChecked(IDC_SLOGAI);
  const bool preset = host.IsChecked(IDC_PRESET);
  const bool dropOnly = host.IsChecked(IDC_RESETOO);
  for (int id : {IDC_MAX_LABEL, IDC_MAX, IDC_MAX_SPIN, IDC_EVEN, IDC_SCOPE}) host.Enable(id, slogai);
  for (int id : {IDC_CR_LABEL, IDC_CR, IDC_CR_SPIN, IDC_RANGE_LABEL, IDC_RANGE, IDC_RANGE_SPIN,
                 IDC_RESETOO, IDC_RESETSS, IDC_MORNING}) {
    host.Enable(id, !slogai);
  }
  host.Enable(IDC_FIXEDMB, !slogai && !dropOnly);
  host.Enable(IDC_PRESET_LIST, preset);
  for (int id : {IDC_NORESET, IDC_ADD_LABEL, IDC_ADD, IDC_ADD_SPIN, IDC_HIGH_LABEL, IDC_HIGH,
                 IDC_HIGH_SPIN, IDC_LOW_LABEL, IDC_LOW, IDC_LOW_SPIN}) {
    host.Enable(id, !preset);
  }
}

void ReadControls(DialogHost& host, DialogRecord& dialog) {
  settings::Settings& s = dialog.settings;
  WindowPosition position = host.Position();
  s.lPosX = position.x;
  s.lPosY = position.y;
  s.bSlogai = Flag(host, IDC_SLOGAI);
  s.bEven = Flag(host, IDC_EVEN);
  s.bScope = Flag(host, IDC_SCOPE);
  s.bResetOO = Flag(host, IDC_RESETOO);
  s.bFixedMB = Flag(host, IDC_FIXEDMB);
  s.bResetSS = Flag(host, IDC_RESETSS);
  s.bMorning = Flag(host, IDC_MORNING);
  for (const SpinControl& spin : kSpinControls) {
    // Machine data is taken only once InitControls has filled its spins; the other spins are read
    // every time.
    if (!spin.machineData || dialog.inputControlsFilled) s.*spin.field = SpinValue(host, spin.spinId);
  }
  const presets::PresetSelector& list = host.PresetList();
  int selected = list.Selected();
  dialog.presetChoice = selected >= 0 ? list.ItemData(selected) : nullptr;
  dialog.presetText = selected >= 0 ? TextUpTo(list.ItemText(selected), 255) : std::string();
  // The preset pointer and text above are renewed in any case; only the stored settings below wait
  // for filled controls.
  if (!dialog.inputControlsFilled) return;
  s.bPreset = Flag(host, IDC_PRESET);

  // One byte is kept for the terminator, which the copy below includes; with nothing selected,
  // only the terminator is written.
  std::string text = selected >= 0 ? TextUpTo(list.ItemText(selected), settings::kPresetTextSize - 1)
                                   : std::string();
  std::memcpy(s.szPreset, text.c_str(), text.size() + 1);

  s.bNoReset = Flag(host, IDC_NORESET);
}

// The result points into the shared table and is not the caller's to free; it is null for an id
// that is no spin's edit field.
const SpinControl* SpinOfEdit(int editId) {
  for (const SpinControl& spin : kSpinControls) {
    if (spin.editId == editId) return &spin;
  }
  return nullptr;
}

// Returns 0 for an id that is not one of these four radio buttons; no control id is 0.
int RadioPartner(int id) {
  switch (id) {
    case IDC_SLOGAI: return IDC_SLOMAGA;
    case IDC_SLOMAGA: return IDC_SLOGAI;
    case IDC_PRESET: return IDC_MANUAL;
    case IDC_MANUAL: return IDC_PRESET;
    default: return 0;
  }
}

bool IsNumericEdit(int id) { return SpinOfEdit(id) != nullptr; }

}  // namespace ui
