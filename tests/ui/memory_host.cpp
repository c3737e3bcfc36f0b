#include "memory_host.h"

#include <algorithm>

#include "platform/cp932.h"
#include "ui/control_ids.h"
#include "ui/dialog.h"

namespace testui {

namespace {

int Partner(int radioId) {
  switch (radioId) {
    case IDC_SLOGAI: return IDC_SLOMAGA;
    case IDC_SLOMAGA: return IDC_SLOGAI;
    case IDC_PRESET: return IDC_MANUAL;
    case IDC_MANUAL: return IDC_PRESET;
    default: return 0;
  }
}

bool IsEdit(int id) {
  return id == IDC_REPORT || id == IDC_ADD || id == IDC_HIGH || id == IDC_LOW || id == IDC_MAX ||
         id == IDC_CR || id == IDC_RANGE;
}

bool IsCheckBox(int id) {
  return id == IDC_EVEN || id == IDC_SCOPE || id == IDC_FIXEDMB || id == IDC_NORESET ||
         id == IDC_RESETOO || id == IDC_RESETSS || id == IDC_MORNING;
}

// What the spin accepts from its buddy: optional minus, then 1 to 9 decimal digits.
bool ParseWhole(const std::string& text, int32_t& value) {
  size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
  if (i == text.size() || text.size() - i > 9) return false;
  int32_t v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
  }
  value = text[0] == '-' ? -v : v;
  return true;
}

}  // namespace

MemoryHost::MemoryHost() {
  // The template's texts the dialog reads back.
  controls_[ui::kDialogWindowId].text = sj<"りーる坊">;
  controls_[IDC_FIXEDMB].text = sj<"MAX-BETは%dP固定">;
  spins_[IDC_MAX_SPIN] = Spin{IDC_MAX};
  spins_[IDC_CR_SPIN] = Spin{IDC_CR};
  spins_[IDC_RANGE_SPIN] = Spin{IDC_RANGE};
  spins_[IDC_ADD_SPIN] = Spin{IDC_ADD};
  spins_[IDC_HIGH_SPIN] = Spin{IDC_HIGH};
  spins_[IDC_LOW_SPIN] = Spin{IDC_LOW};
}

MemoryHost::Control& MemoryHost::At(int id) { return controls_[id]; }

void MemoryHost::SetCheck(int id, bool checked) {
  At(id).checked = checked;
  if (checked && Partner(id) != 0) At(Partner(id)).checked = false;
}

bool MemoryHost::IsChecked(int id) const {
  auto it = controls_.find(id);
  return it != controls_.end() && it->second.checked;
}

void MemoryHost::SetSpinRange(int spinId, int32_t lower, int32_t upper) {
  Spin& spin = spins_.at(spinId);
  spin.lower = lower;
  spin.upper = upper;
  spin.value = std::clamp(spin.value, lower, upper);
}

void MemoryHost::SetSpinValue(int spinId, int32_t value) {
  Spin& spin = spins_.at(spinId);
  spin.value = std::clamp(value, spin.lower, spin.upper);
  SetText(spin.buddy, std::to_string(spin.value).c_str());
}

ui::SpinReading MemoryHost::ReadSpin(int spinId) {
  Spin& spin = spins_.at(spinId);
  int32_t v = 0;
  if (ParseWhole(Text(spin.buddy), v) && v >= spin.lower && v <= spin.upper) {
    spin.value = v;
    return {v, true};
  }
  return {spin.value, false};
}

void MemoryHost::SetText(int id, const char* text) {
  At(id).text = text;
  if (id == IDC_REPORT) ++reportWrites_;
  if (IsEdit(id)) Notify(id, ui::Event::kEditChanged);
}

std::string MemoryHost::Text(int id) const {
  if (id == IDC_PRESET_LIST) {
    int selected = selector_.Selected();
    return selected >= 0 ? selector_.ItemText(selected) : std::string();
  }
  auto it = controls_.find(id);
  return it != controls_.end() ? it->second.text : std::string();
}

void MemoryHost::Enable(int id, bool enabled) { At(id).enabled = enabled; }

bool MemoryHost::IsEnabled(int id) const {
  auto it = controls_.find(id);
  return it == controls_.end() || it->second.enabled;
}

void MemoryHost::ShowError(const char* text, ui::ErrorBoxOwner owner) {
  errors_.push_back({text, owner});
}

std::optional<std::filesystem::path> MemoryHost::PromptSaveFile(const ui::SaveFilePrompt& prompt) {
  ++savePrompts_;
  lastPrompt_ = prompt;
  return saveAnswer_;
}

void MemoryHost::EndDialog(int code) {
  ended_ = true;
  endCode_ = code;
}

void MemoryHost::Start() {
  ui::OnInitDialog(*this, record_);
  if (ended_) {
    ui::OnDestroy(*this, record_);
    destroyed_ = true;
  }
}

void MemoryHost::PressEscape() {
  Notify(ui::kDialogWindowId, ui::Event::kCancel);
  if (ended_ && !destroyed_) {
    ui::OnDestroy(*this, record_);
    destroyed_ = true;
  }
}

bool MemoryHost::Click(int id) {
  if (!IsEnabled(id)) return false;
  if (IsCheckBox(id)) At(id).checked = !At(id).checked;
  else if (Partner(id) != 0) SetCheck(id, true);
  Notify(id, ui::Event::kClicked);
  return true;
}

void MemoryHost::Type(int id, const std::string& text) { SetText(id, text.c_str()); }

void MemoryHost::PickPreset(int position) {
  selector_.Select(position);
  Notify(IDC_PRESET_LIST, ui::Event::kSelectionConfirmed);
}

bool MemoryHost::PickPreset(const std::string& text) {
  for (int i = 0; i < selector_.Count(); ++i) {
    if (selector_.ItemText(i) == text) {
      PickPreset(i);
      return true;
    }
  }
  return false;
}

}  // namespace testui
