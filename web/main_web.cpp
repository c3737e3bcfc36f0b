// The web page's entry points. The page's events reach the dialog's own OnInitDialog,
// OnCommand and OnDestroy through one WebHost; after every event the settings go back to
// the browser's storage as the INI file's bytes.
//
// Unlike the Windows program, the page does not end when preset.dat cannot be loaded:
// the message is shown and the dialog runs again without presets, so manual input stays
// usable. A replacement preset.dat that cannot be loaded leaves the previous one in use.
#include <emscripten.h>

#include <cerrno>
#include <memory>
#include <string>

#include "platform/file_io.h"
#include "platform/text.h"
#include "presets/memory_selector.h"
#include "presets/presets.h"
#include "records/records.h"
#include "report/report.h"
#include "settings/settings.h"
#include "ui/control_ids.h"
#include "ui/dialog.h"
#include "platform/sjis.h"
#include "chart/oc_chart.h"
#include "report/role_stats.h"
#include "web/judge_panel.h"
#include "web/runner.h"
#include "web/web_host.h"

// clang-format off
EM_JS(void, PageStore, (const char* key, const char* bytes, int length),
      { Module.page.store(UTF8ToString(key), HEAPU8.slice(bytes, bytes + length)); });
// clang-format on

namespace {

std::unique_ptr<web::WebHost> gHost;

// The last text handed to the page, UTF-8.
std::string gText;

// The guided mode while it is open.
std::unique_ptr<web::Runner> gRunner;

// Writes the settings as the dialog reads them now and hands the INI file's bytes to
// the page's storage.
void StoreSettings() {
  if (!gHost) return;
  settings::SaveSettings(gHost->ReadSettings());
  std::string bytes;
  if (settings::ReadSettingsFile(settings::SettingsFilePath(), bytes)) {
    PageStore("ini", bytes.data(), static_cast<int>(bytes.size()));
  }
}

// Creates the dialog on a fresh host. False when it ended at start-up because preset.dat
// could not be loaded; it has then been destroyed (its settings saved) and gHost is empty.
bool StartDialog() {
  gHost = std::make_unique<web::WebHost>();
  if (gHost->Start()) return true;
  gHost.reset();
  return false;
}

void CloseDialog() {
  if (!gHost) return;
  gHost->Destroy();
  gHost.reset();
}

// Starts the dialog with the preset file as it is, or, when that fails, with the given
// bytes in its place (an empty file: no presets, manual input only).
void StartDialogOr(const std::string& fallback) {
  if (StartDialog()) return;
  platform::WriteFileReplacing(presets::PresetFilePath(), fallback);
  if (!StartDialog()) {
    platform::WriteFileReplacing(presets::PresetFilePath(), "");
    StartDialog();
  }
}

// The inputs a play record is kept under: {"entry": the preset entry's text or null,
// "manual": {"add","target","compared"} or null, "method"}.
std::string RecordInputsJson(const settings::Settings& s, const presets::PresetSelector& list) {
  std::string json = "{\"entry\":";
  const int selected = s.bPreset ? list.Selected() : -1;
  if (selected >= 0) {
    std::string quoted = "\"";
    for (char c : platform::Cp932ToUtf8(list.ItemText(selected))) {
      if (c == '"' || c == '\\') quoted += '\\';
      if (static_cast<unsigned char>(c) >= 0x20) quoted += c;
    }
    json += quoted + "\",\"manual\":null";
  } else {
    json += "null,\"manual\":{\"add\":" + std::to_string(s.uAdd) + ",\"target\":" + std::to_string(s.uHigh) +
            ",\"compared\":" + std::to_string(s.uLow) + "}";
  }
  return json + ",\"method\":" + (s.bSlogai ? "\"slogai\"" : "\"slomaga\"") + "}";
}

}  // namespace

extern "C" {

// Puts length bytes at path into the program's files, in place of any file there; 1 when
// they are in, 0 when they cannot be (no memory).
EMSCRIPTEN_KEEPALIVE int reelbo_put_file(const char* path, const char* bytes, int length) {
  return platform::WriteFileReplacing(path, std::string_view(bytes, static_cast<size_t>(length))) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void reelbo_remove_file(const char* path) { platform::RemoveFile(path); }

// The page has put the stored INI file and preset.dat (or the sample) beside the program.
EMSCRIPTEN_KEEPALIVE void reelbo_start() {
  StartDialogOr("");
  StoreSettings();
}

// A click on a check box, radio button (already checked or unchecked by the page) or
// push button.
EMSCRIPTEN_KEEPALIVE void reelbo_clicked(int id) {
  if (!gHost) return;
  gHost->Notify(id, ui::Event::kClicked);
  if (id == IDC_SAVE) gHost->DeliverSavedFile();
}

// The user changed the text of an edit.
EMSCRIPTEN_KEEPALIVE void reelbo_edit_changed(int id) {
  if (!gHost) return;
  gHost->Notify(id, ui::Event::kEditChanged);
}

// The user left an edit: it lost the focus, or Enter (the keyboard's "done") confirmed it.
EMSCRIPTEN_KEEPALIVE void reelbo_edit_left(int id) {
  if (!gHost) return;
  gHost->Notify(id, ui::Event::kEditLeft);
}

EMSCRIPTEN_KEEPALIVE void reelbo_spin_step(int spinId, int delta) {
  if (!gHost) return;
  gHost->StepSpin(spinId, delta);
}

EMSCRIPTEN_KEEPALIVE void reelbo_preset_picked(int position) {
  if (!gHost) return;
  gHost->PickPreset(position);
}

// The entries a preset file at path gives the selector, or -1 when it cannot be loaded
// (its message is then what reelbo_replace_presets would show). The dialog is untouched.
EMSCRIPTEN_KEEPALIVE int reelbo_preset_entries(const char* path) {
  presets::PresetStore store;
  presets::MemorySelector list;
  const char* error = presets::LoadPresets(store, list, path, "");
  int count = error == nullptr ? list.Count() : -1;
  presets::FreePresets(store, list);
  return count;
}

// The most bytes of a preset file that are read: the page hands over at most one more
// byte of a chosen file, which is then refused as too large without the rest ever read.
EMSCRIPTEN_KEEPALIVE double reelbo_preset_bytes_max() { return static_cast<double>(presets::kMaxPresetFileBytes); }

// A file the page could not put beside the program: there was no memory for it.
EMSCRIPTEN_KEEPALIVE void reelbo_show_no_memory() {
  if (gHost) gHost->ShowError(presets::kErrorNoMemory, ui::ErrorBoxOwner::kDialog);
}

// The page has written a newly chosen preset file to path. The dialog is closed and
// started again on it; when it cannot be loaded, its message is shown and the dialog
// starts again on the previous file. Returns 1 when the new file is in use.
EMSCRIPTEN_KEEPALIVE int reelbo_replace_presets(const char* path) {
  std::string fresh;
  std::string previous;
  bool readable = presets::ReadPresetFile(path, fresh);
  if (!readable) {
    // Too large (or gone): said as the loader says it, and the dialog stays as it is.
    const char* error = errno == EFBIG ? presets::kErrorTooMany : presets::kErrorNotFound;
    if (gHost) gHost->ShowError(error, ui::ErrorBoxOwner::kDialog);
    return 0;
  }
  presets::ReadPresetFile(presets::PresetFilePath(), previous);
  CloseDialog();
  bool loaded = platform::WriteFileReplacing(presets::PresetFilePath(), fresh) &&
                StartDialog();
  if (!loaded) {
    platform::WriteFileReplacing(presets::PresetFilePath(), previous);
    StartDialogOr("");
  }
  StoreSettings();
  return loaded ? 1 : 0;
}

// Stores the settings as the controls stand (the page calls it once a change is shown).
EMSCRIPTEN_KEEPALIVE void reelbo_store() { StoreSettings(); }

// The page is hidden; closing when it is being unloaded for good (no back-forward cache).
EMSCRIPTEN_KEEPALIVE void reelbo_page_hidden(int closing) {
  if (!gHost) return;
  StoreSettings();
  if (closing) CloseDialog();
}

// The whole report for the current controls (uncut, UTF-8), valid until the next call;
// null when the controls give none.
EMSCRIPTEN_KEEPALIVE const char* reelbo_report() {
  if (!gHost) return nullptr;
  report::ReportText text = gHost->GenerateReport();
  if (!text) return nullptr;
  gText = platform::Cp932ToUtf8(text.get());
  return gText.c_str();
}

// The chart of the procedure for the current controls (SVG, UTF-8), drawn for the width
// in CSS pixels it is shown at (a phone layout below 720), valid until the next call;
// null when the controls give no procedure.
EMSCRIPTEN_KEEPALIVE const char* reelbo_chart(int widthPx) {
  if (!gHost) return nullptr;
  gText.clear();
  if (gHost->GenerateChart(gText, widthPx) != 0) return nullptr;
  return gText.c_str();
}

}  // extern "C"

namespace {

// The rates of the selected entry, or false when the preset input is not chosen or the
// entry has no sub-roles whose rates can be told apart.
bool SelectedEntryRates(double& a, double& b) {
  if (!gHost || !gHost->ReadSettings().bPreset) return false;
  const presets::PresetSelector& list = gHost->PresetList();
  const int selected = list.Selected();
  return selected >= 0 && report::ChoiceRoleRates(list.ItemData(selected), a, b) == report::EntryStatsResult::kOk;
}

// The page works out the exact figures of the sequential test only for the picture of the
// rules, which draws them at every one of its rates (chart::kOcPoints) besides the two
// rates of the entry. On the main thread, with the page waiting, that work is bounded far
// below the command line's: an entry of two close rates took seconds of a desktop core.
// Beyond the bound the figures are left out and the picture says so (計算量が多く省略).
// The bound counts the limit times the band's width for each of those rates; at the
// bound a desktop core takes about 0.15 s, a phone's a few times that.
constexpr double kPageExactSteps = 1.5e8;

// The figures of rates a and b under options as ComputeRoleStats gives them, with the exact
// figures of the sequential test computed only within kPageExactSteps.
bool ComputePageStats(double a, double b, const stats::StatsOptions& options, stats::RoleStats& out) {
  // The test's limit reaches no figure but the exact ones: with a limit of one trial they
  // cost nothing, and the limit asked for is put back after.
  stats::StatsOptions quick = options;
  quick.maxTrials = 1;
  if (!stats::ComputeRoleStats(a, b, quick, out)) return false;
  const int64_t limit = options.maxTrials != 0 ? options.maxTrials : 3 * int64_t{out.criterion.minTrials};
  out.options.maxTrials = limit;
  stats::SprtExact& x = out.sprtExact;
  x = {};
  x.maxTrials = limit;
  x.work = stats::SprtExactWork(out.sprt, limit);
  if (x.work <= stats::kSprtExactWork && x.work * (chart::kOcPoints + 2) <= kPageExactSteps) {
    x.target = stats::ComputeSprtEnding(out.sprt, b, limit);
    x.compared = stats::ComputeSprtEnding(out.sprt, a, limit);
    x.computed = true;
  }
  return true;
}

// The figures of the last rates and prior asked for: every tap asks again for the same.
struct StatsCache {
  bool valid = false;
  double a = 0, b = 0;
  stats::RoleStats figures;
};
StatsCache gStats;

// The figures of the selected entry under prior (one that is no probability counts as
// the even one), or null as SelectedEntryRates.
const stats::RoleStats* SelectedEntryStats(double prior) {
  double a = 0, b = 0;
  if (!SelectedEntryRates(a, b)) return nullptr;
  stats::StatsOptions options;
  if (prior > 0 && prior < 1) options.prior = prior;
  if (gStats.valid && gStats.a == a && gStats.b == b) {
    // Only the tally's posterior reads the prior: the rest stands.
    gStats.figures.options.prior = options.prior;
  } else {
    gStats.valid = ComputePageStats(a, b, options, gStats.figures);
    gStats.a = a, gStats.b = b;
  }
  return gStats.valid ? &gStats.figures : nullptr;
}

}  // namespace

extern "C" {

// The selected preset entry whose judge sub-roles the panel under the report shows: its
// text (UTF-8), the key under which the page keeps its tally and prior; null when the
// preset input is not chosen or the entry has no sub-roles whose rates can be told apart.
EMSCRIPTEN_KEEPALIVE const char* reelbo_judge_entry() {
  double a = 0, b = 0;
  if (!SelectedEntryRates(a, b)) return nullptr;
  const presets::PresetSelector& list = gHost->PresetList();
  gText = platform::Cp932ToUtf8(list.ItemText(list.Selected()));
  return gText.c_str();
}

// The panel's texts for that entry, the tally (one mark a trial, "1" an appearance) and
// the prior as a percent text, each of the given length ("25"; one that is no percent counts as the even prior)
// (web/judge_panel.h); null when there is no such entry.
EMSCRIPTEN_KEEPALIVE const char* reelbo_judge_panel(const char* marks, int marksLength, const char* percent,
                                                    int percentLength) {
  double prior = 0.5;
  records::PriorProbability(std::string_view(percent, static_cast<size_t>(percentLength)), prior);
  const stats::RoleStats* figures = SelectedEntryStats(prior);
  if (figures == nullptr) return nullptr;
  // Marks from the page's storage that are no tally count as none.
  stats::Tally tally;
  const std::string_view text(marks, static_cast<size_t>(marksLength));
  if (text.find_first_not_of("01") == std::string_view::npos &&
      text.size() <= static_cast<size_t>(stats::kMaxTallyTrials)) {
    tally = {records::TallyHits(text), static_cast<int64_t>(text.size())};
  }
  gText = web::JudgePanelJson(*figures, tally);
  return gText.c_str();
}

// Opens the guided mode on the procedures of the controls as they stand: the JSON of
// web::RunnerJson with the record's "inputs" (RecordInputsJson), or {"error": message}
// when the controls give no procedure.
EMSCRIPTEN_KEEPALIVE const char* reelbo_runner_open() {
  gRunner.reset();
  if (!gHost) return nullptr;
  const settings::Settings& s = gHost->ReadSettings();
  report::PresetSelection selection;
  std::string text;
  const presets::PresetSelector& list = gHost->PresetList();
  if (int selected = list.Selected(); selected >= 0) {
    // The entry's text as the generation takes it: at most 255 bytes, whole characters.
    text = list.ItemText(selected);
    text.resize(platform::SjisCutLength(text.data(), text.size(), 255));
    selection.choice = list.ItemData(selected);
    selection.text = text.c_str();
  }
  auto runner = std::make_unique<web::Runner>();
  int code = web::OpenRunner(s, selection, *runner);
  if (code == 0 && runner->procedures.empty()) {
    gText = "{\"error\":\"この手順にはBIG終了後の手順がありません。\"}";
    return gText.c_str();
  }
  if (code != 0) {
    const char* message = engine::ErrorMessage(code);
    gText = "{\"error\":\"" + platform::Cp932ToUtf8(message != nullptr ? message : "") + "\"}";
    return gText.c_str();
  }
  gRunner = std::move(runner);
  gText = web::RunnerJson(*gRunner);
  gText.insert(gText.size() - 1, ",\"inputs\":" + RecordInputsJson(s, list));
  return gText.c_str();
}

// Play `play` of procedure p of the open guided mode (web::RunnerPlayJson).
EMSCRIPTEN_KEEPALIVE const char* reelbo_runner_play(int p, double play) {
  if (!gRunner) return nullptr;
  gText = web::RunnerPlayJson(*gRunner, p, static_cast<int64_t>(play));
  return gText.c_str();
}

// What a display read at a play tells (web::RunnerReadingJson).
// previous: the play's reading kept so far, or -1.
EMSCRIPTEN_KEEPALIVE const char* reelbo_runner_reading(int p, double play, double display, double previous) {
  if (!gRunner) return nullptr;
  // A number beyond any display is refused as any display the machine cannot show.
  const auto whole = [](double x) { return x >= -1 && x < 1e6 ? static_cast<int64_t>(x) : int64_t{1000000}; };
  gText = web::RunnerReadingJson(*gRunner, p, static_cast<int64_t>(play), whole(display), whole(previous));
  return gText.c_str();
}

// A tally's count as the guided mode shows it (web::TallyCountText); counts that are no
// tally count as none.
EMSCRIPTEN_KEEPALIVE const char* reelbo_tally_text(double hits, double trials) {
  stats::Tally tally;
  if (hits >= 0 && trials >= hits && trials <= static_cast<double>(stats::kMaxTallyTrials)) {
    tally = {static_cast<int64_t>(hits), static_cast<int64_t>(trials)};
  }
  gText = web::TallyCountText(tally);
  return gText.c_str();
}

EMSCRIPTEN_KEEPALIVE void reelbo_runner_close() { gRunner.reset(); }

// The inputs a play record is kept under, as the controls stand (RecordInputsJson).
EMSCRIPTEN_KEEPALIVE const char* reelbo_record_inputs() {
  if (!gHost) return nullptr;
  gText = RecordInputsJson(gHost->ReadSettings(), gHost->PresetList());
  return gText.c_str();
}

// The picture of the rules for that entry (chart/oc_chart.h), SVG in UTF-8; null when
// there is no such entry.
EMSCRIPTEN_KEEPALIVE const char* reelbo_judge_oc() {
  // The picture does not depend on the prior: the last one asked for is as good as any.
  const stats::RoleStats* figures = SelectedEntryStats(gStats.valid ? gStats.figures.options.prior : 0.5);
  if (figures == nullptr) return nullptr;
  const presets::PresetSelector& list = gHost->PresetList();
  chart::RenderOcChart(*figures, platform::Cp932ToUtf8(list.ItemText(list.Selected())), gText);
  return gText.c_str();
}

}  // extern "C"
