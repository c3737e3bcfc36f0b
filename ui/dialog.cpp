#include "ui/dialog.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/cp932.h"
#include "platform/program_path.h"
#include "platform/sjis.h"
#include "presets/presets.h"
#include "ui/control_ids.h"
#include "ui/procedure.h"

namespace ui {

settings::Settings gSettings;

namespace {

// Set once InitControls has given the input controls (the input radio pair, the
// selector, the no-reset check and the three value spins) their values. After a
// preset-file error they hold nothing the user chose, so ReadControls leaves the
// settings they stand for as the INI file held them.
bool gInputControlsFilled = false;

struct SpinBinding {
  int spinId;
  settings::SpinRange range;
  int32_t settings::Settings::*field;
};

// Every spin in the order Refresh repairs them.
constexpr SpinBinding kSpins[] = {
    {IDC_MAX_SPIN, settings::kMaxRange, &settings::Settings::uMax},
    {IDC_CR_SPIN, settings::kCreditRange, &settings::Settings::uCR},
    {IDC_RANGE_SPIN, settings::kRangeRange, &settings::Settings::uRange},
    {IDC_ADD_SPIN, settings::kValueRange, &settings::Settings::uAdd},
    {IDC_HIGH_SPIN, settings::kValueRange, &settings::Settings::uHigh},
    {IDC_LOW_SPIN, settings::kValueRange, &settings::Settings::uLow},
};

void InitSpin(DialogHost& host, const SpinBinding& spin) {
  host.SetSpinRange(spin.spinId, spin.range.lower, spin.range.upper);
  host.SetSpinValue(spin.spinId, gSettings.*spin.field);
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

bool IsNumericEdit(int id) {
  switch (id) {
    case IDC_ADD: case IDC_HIGH: case IDC_LOW: case IDC_MAX: case IDC_CR: case IDC_RANGE:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::filesystem::path PresetFilePath() {
  return platform::ProgramFilePath().parent_path() / "preset.dat";
}

// ---------------------------------------------------------------------------
// Start-up and closing

bool OnInitDialog(DialogHost& host) {
  gInputControlsFilled = false;
  char title[256];
  std::snprintf(title, sizeof title, sj<"リール坊%d号">, 4);
  host.SetText(kDialogWindowId, title);
  settings::LoadSettings(gSettings);
  host.MoveTo({gSettings.lPosX, gSettings.lPosY});
  InitControls(host);
  host.SetInitializedMark();
  return true;
}

void InitControls(DialogHost& host) {
  host.SetCheck(gSettings.bSlogai ? IDC_SLOGAI : IDC_SLOMAGA, true);
  InitSpin(host, kSpins[0]);
  host.SetCheck(IDC_EVEN, gSettings.bEven != 0);
  host.SetCheck(IDC_SCOPE, gSettings.bScope != 0);
  InitSpin(host, kSpins[1]);
  InitSpin(host, kSpins[2]);
  host.SetCheck(IDC_RESETOO, gSettings.bResetOO != 0);
  host.SetCheck(IDC_FIXEDMB, gSettings.bFixedMB != 0);
  host.SetCheck(IDC_RESETSS, gSettings.bResetSS != 0);
  host.SetCheck(IDC_MORNING, gSettings.bMorning != 0);

  gSettings.uMaxBet = settings::AbsMaxBet(gSettings.uMaxBet);
  host.SetText(IDC_FIXEDMB,
               FormatMaxBetLabel(TextUpTo(host.Text(IDC_FIXEDMB), 255), gSettings.uMaxBet).c_str());

  presets::PresetSelector& list = host.PresetList();
  presets::FreePresets(list);
  if (const char* error = presets::LoadPresets(list, PresetFilePath(), gSettings.szPreset)) {
    host.ShowError(error, ErrorBoxOwner::kNone);
    host.EndDialog(kEndPresetError);
    return;
  }
  if (list.Selected() < 0) {
    host.Enable(IDC_PRESET, false);
    host.Enable(IDC_PRESET_LIST, false);
    gSettings.bPreset = 0;
  }
  host.SetCheck(gSettings.bPreset ? IDC_PRESET : IDC_MANUAL, true);
  host.SetCheck(IDC_NORESET, gSettings.bNoReset != 0);
  InitSpin(host, kSpins[3]);
  InitSpin(host, kSpins[4]);
  InitSpin(host, kSpins[5]);
  gInputControlsFilled = true;
  Refresh(host);
}

void OnDestroy(DialogHost& host) {
  ReadControls(host);
  settings::SaveSettings(gSettings);
  presets::FreePresets(host.PresetList());
  host.RemoveInitializedMark();
}

// ---------------------------------------------------------------------------
// Notifications

void OnCommand(DialogHost& host, int id, int code) {
  if (!host.HasInitializedMark()) return;
  if (id == kCancelCommandId && code == kClicked) {
    host.EndDialog(kEndClosed);
    return;
  }
  if (code == kClicked && IsRefreshingClick(id)) {
    Refresh(host);
  } else if (code == kEditChanged && IsNumericEdit(id)) {
    Refresh(host);
  } else if (code == kSelectionOk && id == IDC_PRESET_LIST) {
    Refresh(host);
  } else if (code == kClicked && id == IDC_SAVE) {
    SaveProcedure(host);
  }
}

void Refresh(DialogHost& host) {
  for (const SpinBinding& spin : kSpins) {
    SpinReading reading = host.ReadSpin(spin.spinId);
    // The rewrite raises the buddy's change notification, which runs a nested Refresh
    // that finds every text valid.
    if (!reading.valid) host.SetSpinValue(spin.spinId, reading.value);
  }
  bool shown = ShowProcedure(host, IDC_REPORT);
  host.Enable(IDC_SAVE, shown);
  UpdateEnabling(host);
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

void ReadControls(DialogHost& host) {
  WindowPosition position = host.Position();
  gSettings.lPosX = position.x;
  gSettings.lPosY = position.y;
  gSettings.bSlogai = Flag(host, IDC_SLOGAI);
  gSettings.uMax = SpinValue(host, IDC_MAX_SPIN);
  gSettings.bEven = Flag(host, IDC_EVEN);
  gSettings.bScope = Flag(host, IDC_SCOPE);
  gSettings.uCR = SpinValue(host, IDC_CR_SPIN);
  gSettings.bResetOO = Flag(host, IDC_RESETOO);
  gSettings.bFixedMB = Flag(host, IDC_FIXEDMB);
  gSettings.bResetSS = Flag(host, IDC_RESETSS);
  gSettings.bMorning = Flag(host, IDC_MORNING);
  gSettings.uRange = SpinValue(host, IDC_RANGE_SPIN);
  if (!gInputControlsFilled) return;
  gSettings.bPreset = Flag(host, IDC_PRESET);

  const presets::PresetSelector& list = host.PresetList();
  int selected = list.Selected();
  std::string text = selected >= 0 ? TextUpTo(list.ItemText(selected), settings::kPresetTextSize - 1)
                                   : std::string();
  std::memcpy(gSettings.szPreset, text.c_str(), text.size() + 1);

  gSettings.bNoReset = Flag(host, IDC_NORESET);
  gSettings.uAdd = SpinValue(host, IDC_ADD_SPIN);
  gSettings.uHigh = SpinValue(host, IDC_HIGH_SPIN);
  gSettings.uLow = SpinValue(host, IDC_LOW_SPIN);
}

}  // namespace ui
