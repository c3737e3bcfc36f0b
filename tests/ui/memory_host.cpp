/*
 * Plays both sides of the dialog in memory: the calls the dialog code makes on its controls and
 * the actions a user takes on them. User actions change the stored control state first and then go
 * through Notify to ui::OnCommand, which gets this host to call back into. SetText on an edit
 * raises a change notification too, so program writes and typing take one path. Start has to come
 * first, as it runs OnInitDialog on the record that later notifications use.
 */
#include "memory_host.h"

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

bool IsEdit(int id) { return id == IDC_REPORT || ui::IsNumericEdit(id); }

bool IsCheckBox(int id) {
  return id == IDC_EVEN || id == IDC_SCOPE || id == IDC_FIXEDMB || id == IDC_NORESET ||
         id == IDC_RESETOO || id == IDC_RESETSS || id == IDC_MORNING;
}

}  // namespace

MemoryHost::MemoryHost() {
  // The template's texts the dialog reads back.
  controls_[ui::kDialogWindowId].text = sj<"りーる坊">;
  controls_[IDC_FIXEDMB].text = sj<"MAX-BETは%dP固定">;
  // The spin methods look ids up with at(), which throws for a spin id outside this table.
  for (const ui::SpinControl& spin : ui::kSpinControls) spins_.emplace(spin.spinId, spin.editId);
}

MemoryHost::Control& MemoryHost::At(int id) { return controls_[id]; }

// Raises no notification. Checking a radio button clears its partner, but unchecking one leaves
// the partner as it is, so both can be off.
void MemoryHost::SetCheck(int id, bool checked) {
  At(id).checked = checked;
  if (checked && Partner(id) != 0) At(Partner(id)).checked = false;
}

bool MemoryHost::IsChecked(int id) const {
  auto it = controls_.find(id);
  return it != controls_.end() && it->second.checked;
}

void MemoryHost::SetSpinRange(int spinId, int32_t lower, int32_t upper) {
  spins_.at(spinId).SetRange(lower, upper);
}

void MemoryHost::SetSpinValue(int spinId, int32_t value) {
  ui::SpinState& spin = spins_.at(spinId);
  SetText(spin.buddy(), spin.SetValue(value).c_str());
}

ui::SpinReading MemoryHost::ReadSpin(int spinId) {
  ui::SpinState& spin = spins_.at(spinId);
  return spin.Read(Text(spin.buddy()));
}

void MemoryHost::SetText(int id, const char* text) {
  At(id).text = text;
  if (id == IDC_REPORT) ++reportWrites_;
  // Runs the dialog's handler before SetText returns, with the new text already stored, so the
  // handler reads the new value.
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
  // A control not touched yet has no entry and counts as enabled, matching Control's default.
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
  // Start may already have destroyed the dialog, and Escape may be pressed twice; the flag keeps
  // OnDestroy to one call.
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
  // With equal texts the first entry is picked.
  for (int i = 0; i < selector_.Count(); ++i) {
    if (selector_.ItemText(i) == text) {
      PickPreset(i);
      return true;
    }
  }
  return false;
}

}  // namespace testui
