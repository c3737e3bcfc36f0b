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

struct SpinBinding {
  int spinId;
  int32_t settings::Settings::*field;
};

// Every spin in the order Refresh repairs them.
constexpr SpinBinding kSpins[] = {
    {IDC_MAX_SPIN, &settings::Settings::uMax},   {IDC_CR_SPIN, &settings::Settings::uCR},
    {IDC_RANGE_SPIN, &settings::Settings::uRange}, {IDC_ADD_SPIN, &settings::Settings::uAdd},
    {IDC_HIGH_SPIN, &settings::Settings::uHigh}, {IDC_LOW_SPIN, &settings::Settings::uLow},
};

void InitSpin(DialogHost& host, const settings::Settings& s, const SpinBinding& spin) {
  const settings::SpinRange range = settings::SpinRangeOf(spin.field);
  host.SetSpinRange(spin.spinId, range.lower, range.upper);
  host.SetSpinValue(spin.spinId, s.*spin.field);
}

// The value a spin stands for: the low 16 bits of its reading, also when the reading is
// invalid (it then carries the last valid value).
int32_t SpinValue(DialogHost& host, int spinId) {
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
  dialog.inputControlsFilled = false;
  char title[256];
  std::snprintf(title, sizeof title, sj<"リール坊%d号">, REELBO_VERSION_MAJOR);
  host.SetText(kDialogWindowId, title);
  settings::LoadSettings(dialog.settings);
  host.MoveTo({dialog.settings.lPosX, dialog.settings.lPosY});
  InitControls(host, dialog);
  host.SetInitializedMark();
  return true;
}

void InitControls(DialogHost& host, DialogRecord& dialog) {
  settings::Settings& s = dialog.settings;
  host.SetCheck(s.bSlogai ? IDC_SLOGAI : IDC_SLOMAGA, true);
  InitSpin(host, s, kSpins[0]);
  host.SetCheck(IDC_EVEN, s.bEven != 0);
  host.SetCheck(IDC_SCOPE, s.bScope != 0);
  InitSpin(host, s, kSpins[1]);
  InitSpin(host, s, kSpins[2]);
  host.SetCheck(IDC_RESETOO, s.bResetOO != 0);
  host.SetCheck(IDC_FIXEDMB, s.bFixedMB != 0);
  host.SetCheck(IDC_RESETSS, s.bResetSS != 0);
  host.SetCheck(IDC_MORNING, s.bMorning != 0);

  s.uMaxBet = settings::HeldValue(s.uMaxBet, settings::Held::kAbsolute);
  host.SetText(IDC_FIXEDMB,
               FormatMaxBetLabel(TextUpTo(host.Text(IDC_FIXEDMB), 255), s.uMaxBet).c_str());

  presets::PresetSelector& list = host.PresetList();
  presets::FreePresets(dialog.presets, list);
  if (const char* error = presets::LoadPresets(dialog.presets, list, presets::PresetFilePath(), s.szPreset)) {
    host.ShowError(error, ErrorBoxOwner::kNone);
    host.EndDialog(kEndPresetError);
    return;
  }
  if (list.Selected() < 0) {
    host.Enable(IDC_PRESET, false);
    host.Enable(IDC_PRESET_LIST, false);
    s.bPreset = 0;
  }
  host.SetCheck(s.bPreset ? IDC_PRESET : IDC_MANUAL, true);
  host.SetCheck(IDC_NORESET, s.bNoReset != 0);
  InitSpin(host, s, kSpins[3]);
  InitSpin(host, s, kSpins[4]);
  InitSpin(host, s, kSpins[5]);
  dialog.inputControlsFilled = true;
  Refresh(host, dialog);
}

void OnDestroy(DialogHost& host, DialogRecord& dialog) {
  ReadControls(host, dialog);
  settings::SaveSettings(dialog.settings);
  presets::FreePresets(dialog.presets, host.PresetList());
  host.RemoveInitializedMark();
}

// ---------------------------------------------------------------------------
// Notifications

void OnCommand(DialogHost& host, DialogRecord& dialog, int id, Event event) {
  if (!host.HasInitializedMark()) return;
  switch (event) {
    case Event::kCancel:
      host.EndDialog(kEndClosed);
      break;
    case Event::kClicked:
      if (IsRefreshingClick(id)) Refresh(host, dialog);
      else if (id == IDC_SAVE) SaveProcedure(host, dialog);
      break;
    case Event::kEditChanged:
      if (IsNumericEdit(id)) RefreshTyped(host, dialog);
      break;
    case Event::kEditLeft:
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
  for (const SpinBinding& spin : kSpins) {
    SpinReading reading = host.ReadSpin(spin.spinId);
    // The rewrite raises the buddy's change notification, which runs a nested Refresh
    // that finds every text valid.
    if (!reading.valid) host.SetSpinValue(spin.spinId, reading.value);
  }
  bool shown = ShowProcedure(host, dialog, IDC_REPORT);
  host.Enable(IDC_SAVE, shown);
  UpdateEnabling(host);
}

void RefreshTyped(DialogHost& host, DialogRecord& dialog) {
  if (dialog.repair == TextRepair::kWhenLeft) {
    for (const SpinBinding& spin : kSpins) {
      if (!host.ReadSpin(spin.spinId).valid) {
        dialog.reportCurrent = false;
        return;
      }
    }
  }
  Refresh(host, dialog);
}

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
  s.uMax = SpinValue(host, IDC_MAX_SPIN);
  s.bEven = Flag(host, IDC_EVEN);
  s.bScope = Flag(host, IDC_SCOPE);
  s.uCR = SpinValue(host, IDC_CR_SPIN);
  s.bResetOO = Flag(host, IDC_RESETOO);
  s.bFixedMB = Flag(host, IDC_FIXEDMB);
  s.bResetSS = Flag(host, IDC_RESETSS);
  s.bMorning = Flag(host, IDC_MORNING);
  s.uRange = SpinValue(host, IDC_RANGE_SPIN);
  if (!dialog.inputControlsFilled) return;
  s.bPreset = Flag(host, IDC_PRESET);

  const presets::PresetSelector& list = host.PresetList();
  int selected = list.Selected();
  std::string text = selected >= 0 ? TextUpTo(list.ItemText(selected), settings::kPresetTextSize - 1)
                                   : std::string();
  std::memcpy(s.szPreset, text.c_str(), text.size() + 1);

  s.bNoReset = Flag(host, IDC_NORESET);
  s.uAdd = SpinValue(host, IDC_ADD_SPIN);
  s.uHigh = SpinValue(host, IDC_HIGH_SPIN);
  s.uLow = SpinValue(host, IDC_LOW_SPIN);
}

bool IsNumericEdit(int id) {
  switch (id) {
    case IDC_ADD: case IDC_HIGH: case IDC_LOW: case IDC_MAX: case IDC_CR: case IDC_RANGE:
      return true;
    default:
      return false;
  }
}

}  // namespace ui
