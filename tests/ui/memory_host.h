// An in-memory dialog for the tests: controls that behave as the Win32 ones do for
// everything the dialog relies on, plus the user's actions (clicks, typing, selecting,
// closing) delivered as the notifications the real controls raise.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "presets/memory_selector.h"
#include "ui/dialog.h"
#include "ui/dialog_host.h"
#include "ui/spin_state.h"

namespace testui {

struct ErrorBox {
  std::string text;
  ui::ErrorBoxOwner owner;
};

class MemoryHost : public ui::DialogHost {
 public:
  MemoryHost();

  // --- DialogHost ---
  void SetCheck(int id, bool checked) override;
  bool IsChecked(int id) const override;
  void SetSpinRange(int spinId, int32_t lower, int32_t upper) override;
  void SetSpinValue(int spinId, int32_t value) override;
  ui::SpinReading ReadSpin(int spinId) override;
  void SetText(int id, const char* text) override;
  std::string Text(int id) const override;
  void Enable(int id, bool enabled) override;
  presets::PresetSelector& PresetList() override { return selector_; }
  ui::WindowPosition Position() const override { return position_; }
  void MoveTo(ui::WindowPosition position) override { position_ = position; }
  void ShowError(const char* text, ui::ErrorBoxOwner owner) override;
  std::optional<std::filesystem::path> PromptSaveFile(const ui::SaveFilePrompt& prompt) override;
  void EndDialog(int code) override;
  platform::Files& FileStore() override { return *files; }

  // Where the report is saved: the disk unless a test gives a store of its own.
  platform::Files* files = &platform::DiskFiles();

  // --- the run of the dialog ---

  // Creates the dialog: OnInitDialog, then OnDestroy at once when it ended the dialog.
  void Start();
  // The Esc key: the cancel command; when the dialog ends, it is destroyed.
  void PressEscape();

  // --- the user ---

  // A click on an enabled check box, radio button or push button: a check box toggles,
  // a radio button becomes checked (its partner unchecked); then BN_CLICKED. False (and
  // nothing happens) when the control is disabled.
  bool Click(int id);
  // Typing into an edit: replaces its text, then EN_CHANGE.
  void Type(int id, const std::string& text);
  // Leaving an edit (the focus moves on): Event::kEditLeft.
  void Leave(int id) { Notify(id, ui::Event::kEditLeft); }
  // Picking an entry in the dropped list: selects it, then CBN_SELENDOK.
  void PickPreset(int position);
  // Picks the entry with the given text; false when there is none.
  bool PickPreset(const std::string& text);

  bool IsEnabled(int id) const;
  // The save prompt's answer: a path, or nothing for Cancel.
  void AnswerSavePrompt(std::optional<std::filesystem::path> path) { saveAnswer_ = std::move(path); }

  bool ended() const { return ended_; }
  int endCode() const { return endCode_; }
  bool destroyed() const { return destroyed_; }
  const std::vector<ErrorBox>& errorBoxes() const { return errors_; }
  int savePrompts() const { return savePrompts_; }
  const ui::SaveFilePrompt& lastSavePrompt() const { return lastPrompt_; }
  // How often the report box was written: one per generation shown.
  int reportWrites() const { return reportWrites_; }
  presets::MemorySelector& selector() { return selector_; }
  // The dialog's record, which this host owns and passes to every notification.
  ui::DialogRecord& record() { return record_; }

 private:
  struct Control {
    std::string text;
    bool checked = false;
    bool enabled = true;
  };
  Control& At(int id);
  void Notify(int id, ui::Event event) { ui::OnCommand(*this, record_, id, event); }

  std::map<int, Control> controls_;
  std::map<int, ui::SpinState> spins_;
  presets::MemorySelector selector_;
  ui::DialogRecord record_;
  ui::WindowPosition position_;
  bool ended_ = false;
  bool destroyed_ = false;
  int endCode_ = -1;
  std::vector<ErrorBox> errors_;
  std::optional<std::filesystem::path> saveAnswer_;
  ui::SaveFilePrompt lastPrompt_{};
  int savePrompts_ = 0;
  int reportWrites_ = 0;
};

}  // namespace testui
