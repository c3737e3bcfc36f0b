// The web page's host of the dialog: every control is an element of the page (id
// "ctl-<control id>"), reached through the page's bridge object (web/site/page.js). The
// host keeps only what a Win32 control keeps inside itself (a spin's range and last valid
// value) and decides nothing: the dialog's code in ui/ does.
//
// Texts cross to the page as UTF-8, converted here with the program's own conversion
// (the command line's); texts read back from the page (the edits, the template's texts)
// arrive as UTF-8 and are converted to Shift-JIS. A saved file goes out as its bytes.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "presets/memory_selector.h"
#include "report/report.h"
#include "settings/settings.h"
#include "ui/dialog.h"
#include "ui/dialog_host.h"
#include "ui/spin_state.h"

namespace web {

// The preset selector: a MemorySelector (the same sorting as the command line's) whose
// entries and selection are mirrored into the page's <select>.
class PageSelector : public presets::PresetSelector {
 public:
  int AddSorted(const char* text) override;
  bool SetItemData(int position, presets::PresetChoice* choice) override;
  void Select(int position) override;
  int Selected() const override { return list_.Selected(); }
  int Count() const override { return list_.Count(); }
  presets::PresetChoice* ItemData(int position) const override { return list_.ItemData(position); }
  std::string ItemText(int position) const override { return list_.ItemText(position); }
  void Reset() override;

 private:
  presets::MemorySelector list_;
};

class WebHost : public ui::DialogHost {
 public:
  // A fresh dialog on the page: the page's template texts (title, MAX-BET label) are
  // restored, as a dialog created from its template has them.
  WebHost();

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

  // --- the dialog's entry points, on this host ---

  // Creates the dialog (OnInitDialog). False when it ended at start-up (a preset-file
  // error); it has then been destroyed already.
  bool Start();
  // Destroys the dialog (OnDestroy), once.
  void Destroy();
  // A notification of control id (OnCommand). Once the outermost one has run, the
  // report's summary and whether the report is current go to the page.
  void Notify(int id, ui::Event event);
  // The settings as the controls stand now (ReadControls).
  const settings::Settings& ReadSettings();
  // The whole report for the controls as they stand (GenerateProcedure), or empty.
  report::ReportText GenerateReport();
  // The chart of the procedure for the controls as they stand, drawn for a width in CSS
  // pixels (chart::GenerateChart): 0 with the SVG document in svg, or the report's error
  // code.
  int GenerateChart(std::string& svg, int widthPx);

  // --- the user, as the page reports it ---

  // A tap on a spin's − or + (or the Down or Up key in its buddy): the value read from
  // the buddy, stepped by delta within the range, written back (which raises EN_CHANGE).
  void StepSpin(int spinId, int delta);
  // The user picked the entry at position in the page's list.
  void PickPreset(int position);

  // After a save command: hands the written file to the page as a download and removes
  // it. Nothing happens when no file was asked for or none was written.
  void DeliverSavedFile();


 private:
  // Hands the dialog's summary and report state to the page when they have changed.
  void PublishSummary();

  ui::DialogRecord record_;  // the dialog's own state, passed to each of its entry points
  PageSelector selector_;
  std::map<int, ui::SpinState> spins_;
  std::map<int, std::string> texts_;  // texts of the controls the page cannot hand back
  ui::WindowPosition position_;
  bool ended_ = false;
  bool destroyed_ = false;
  int depth_ = 0;  // notifications running (a spin's rewrite nests one)
  std::string shownSummary_;
  bool shownCurrent_ = false;
  bool summaryShown_ = false;
  std::optional<std::filesystem::path> pendingSave_;
  std::string pendingName_;
};

}  // namespace web
