#include "web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "chart/chart.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "ui/control_ids.h"
#include "ui/dialog.h"
#include "ui/procedure.h"

// ---------------------------------------------------------------------------
// The page's bridge object (Module.page, web/site/page.js). Texts go out as UTF-8
// (pointer and length), converted from Shift-JIS here with the program's own conversion,
// the command line's: the page shows the characters reelbo-report writes, whatever its
// browser's Shift-JIS decoder makes of a byte that is no character.

// clang-format off
EM_JS(void, JsSetCheck, (int id, int checked), { Module.page.setCheck(id, !!checked); });
EM_JS(int, JsIsChecked, (int id), { return Module.page.isChecked(id) ? 1 : 0; });
EM_JS(void, JsSetText, (int id, const char* utf8, int length),
      { Module.page.setText(id, UTF8ToString(utf8, length)); });
// The page's text of a control as UTF-8 in memory the caller frees.
EM_JS(char*, JsText, (int id), {
  const text = Module.page.text(id);
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, JsEnable, (int id, int enabled), { Module.page.enable(id, !!enabled); });
EM_JS(void, JsSpinRange, (int id, int lower, int upper), { Module.page.spinRange(id, lower, upper); });
EM_JS(void, JsListReset, (), { Module.page.listReset(); });
EM_JS(void, JsListInsert, (int position, const char* utf8, int length),
      { Module.page.listInsert(position, UTF8ToString(utf8, length)); });
EM_JS(void, JsListSelect, (int position), { Module.page.listSelect(position); });
EM_JS(void, JsShowError, (const char* utf8, int length), { Module.page.showError(UTF8ToString(utf8, length)); });
// The file's bytes as they are (Shift-JIS); its name as UTF-8.
EM_JS(void, JsDownload, (const char* name, int nameLength, const char* bytes, int length), {
  Module.page.download(UTF8ToString(name, nameLength), HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, JsRestoreTemplate, (), { Module.page.restoreTemplate(); });
EM_JS(void, JsSummary, (const char* utf8, int length, int current),
      { Module.page.summary(UTF8ToString(utf8, length), !!current); });
// clang-format on

namespace web {

namespace {

int Length(std::string_view text) { return static_cast<int>(text.size()); }

// The page's side with Shift-JIS texts, each converted to UTF-8 on the way.
void PageSetText(int id, std::string_view cp932) {
  std::string utf8 = platform::Cp932ToUtf8(cp932);
  JsSetText(id, utf8.c_str(), Length(utf8));
}

void PageListInsert(int position, std::string_view cp932) {
  std::string utf8 = platform::Cp932ToUtf8(cp932);
  JsListInsert(position, utf8.c_str(), Length(utf8));
}

void PageShowError(std::string_view cp932) {
  std::string utf8 = platform::Cp932ToUtf8(cp932);
  JsShowError(utf8.c_str(), Length(utf8));
}

// The file a save command writes, handed to the page and removed at once.
constexpr const char kSaveFile[] = "/reelbo/save.tmp";

}  // namespace

// ---------------------------------------------------------------------------
// The selector

int PageSelector::AddSorted(const char* text) {
  int position = list_.AddSorted(text);
  if (position >= 0) {
    PageListInsert(position, text);
    JsListSelect(list_.Selected());
  }
  return position;
}

bool PageSelector::SetItemData(int position, presets::PresetChoice* choice) {
  return list_.SetItemData(position, choice);
}

void PageSelector::Select(int position) {
  list_.Select(position);
  JsListSelect(list_.Selected());
}

void PageSelector::Reset() {
  list_.Reset();
  JsListReset();
}

// ---------------------------------------------------------------------------
// The host

WebHost::WebHost() {
  // On a phone the user clears a box and types anew: the dialog waits for a whole number.
  record_.repair = ui::TextRepair::kWhenLeft;
  JsRestoreTemplate();
  for (const ui::SpinControl& spin : ui::kSpinControls) spins_.emplace(spin.spinId, spin.editId);
}

void WebHost::SetCheck(int id, bool checked) { JsSetCheck(id, checked); }

bool WebHost::IsChecked(int id) const { return JsIsChecked(id) != 0; }

void WebHost::SetSpinRange(int spinId, int32_t lower, int32_t upper) {
  spins_.at(spinId).SetRange(lower, upper);
  JsSpinRange(spinId, lower, upper);
}

void WebHost::SetSpinValue(int spinId, int32_t value) {
  ui::SpinState& spin = spins_.at(spinId);
  SetText(spin.buddy(), spin.SetValue(value).c_str());
}

ui::SpinReading WebHost::ReadSpin(int spinId) {
  ui::SpinState& spin = spins_.at(spinId);
  return spin.Read(Text(spin.buddy()));
}

void WebHost::SetText(int id, const char* text) {
  PageSetText(id, text);
  if (ui::IsNumericEdit(id)) {
    // Setting an edit's text raises its change notification, as in Win32.
    Notify(id, ui::Event::kEditChanged);
  } else {
    texts_[id] = text;
  }
}

std::string WebHost::Text(int id) const {
  if (id == IDC_PRESET_LIST) {
    int selected = selector_.Selected();
    return selected >= 0 ? selector_.ItemText(selected) : std::string();
  }
  if (!ui::IsNumericEdit(id)) {
    auto it = texts_.find(id);
    if (it != texts_.end()) return it->second;
  }
  char* utf8 = JsText(id);
  std::string text;
  // A character Shift-JIS lacks is left out; an edit holding one is no number anyway.
  platform::Utf8ToCp932(utf8, text);
  std::free(utf8);
  return text;
}

void WebHost::Enable(int id, bool enabled) { JsEnable(id, enabled); }

void WebHost::ShowError(const char* text, ui::ErrorBoxOwner) { PageShowError(text); }

std::optional<std::filesystem::path> WebHost::PromptSaveFile(const ui::SaveFilePrompt& prompt) {
  // A browser saves downloads without asking for a path: the file is written into the
  // in-memory file system and handed over under the save title's name.
  pendingName_ = sj<"判別手順">;
  if (prompt.defaultExtension != nullptr && *prompt.defaultExtension != '\0') {
    pendingName_ += '.';
    pendingName_ += prompt.defaultExtension;
  }
  platform::RemoveFile(kSaveFile);
  pendingSave_ = kSaveFile;
  return pendingSave_;
}

void WebHost::DeliverSavedFile() {
  if (!pendingSave_) return;
  std::filesystem::path path = *pendingSave_;
  pendingSave_.reset();
  std::string bytes;
  if (platform::ReadFileBytes(path, bytes)) {
    std::string name = platform::Cp932ToUtf8(pendingName_);
    JsDownload(name.c_str(), Length(name), bytes.data(), Length(bytes));
  }
  platform::RemoveFile(path);
}

void WebHost::EndDialog(int) { ended_ = true; }

bool WebHost::Start() {
  ui::OnInitDialog(*this, record_);
  PublishSummary();
  if (!ended_) return true;
  Destroy();
  return false;
}

void WebHost::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ui::OnDestroy(*this, record_);
}

void WebHost::Notify(int id, ui::Event event) {
  if (destroyed_) return;
  ++depth_;
  ui::OnCommand(*this, record_, id, event);
  if (--depth_ == 0) PublishSummary();
}

void WebHost::PublishSummary() {
  if (summaryShown_ && record_.summary == shownSummary_ && record_.reportCurrent == shownCurrent_) return;
  summaryShown_ = true;
  shownSummary_ = record_.summary;
  shownCurrent_ = record_.reportCurrent;
  std::string utf8 = platform::Cp932ToUtf8(shownSummary_);
  JsSummary(utf8.c_str(), Length(utf8), shownCurrent_);
}

report::ReportText WebHost::GenerateReport() {
  ReadSettings();
  return std::move(ui::GenerateProcedure(record_).text);
}

int WebHost::GenerateChart(std::string& svg, int widthPx) {
  const settings::Settings& s = ReadSettings();
  return chart::GenerateChart(s, ui::SelectionOf(record_), svg, widthPx);
}

const settings::Settings& WebHost::ReadSettings() {
  ui::ReadControls(*this, record_);
  return record_.settings;
}

void WebHost::StepSpin(int spinId, int delta) {
  auto it = spins_.find(spinId);
  if (it == spins_.end()) return;
  ui::SpinReading reading = ReadSpin(spinId);
  int64_t stepped = std::clamp<int64_t>(int64_t{reading.value} + delta, it->second.lower(), it->second.upper());
  // At an end of the range a valid text stays as it is, as the up-down control leaves it.
  if (reading.valid && stepped == reading.value) return;
  SetSpinValue(spinId, static_cast<int32_t>(stepped));
}

void WebHost::PickPreset(int position) {
  selector_.Select(position);
  Notify(IDC_PRESET_LIST, ui::Event::kSelectionConfirmed);
}

}  // namespace web
