#include "web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "chart/chart.h"
#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/sjis.h"
#include "platform/text.h"
#include "ui/control_ids.h"
#include "ui/dialog.h"
#include "ui/procedure.h"

// ---------------------------------------------------------------------------
// The page's bridge object (Module.page, web/site/page.js). Texts go out as Shift-JIS
// bytes (pointer and length); the page decodes them.

// clang-format off
EM_JS(void, PageSetCheck, (int id, int checked), { Module.page.setCheck(id, !!checked); });
EM_JS(int, PageIsChecked, (int id), { return Module.page.isChecked(id) ? 1 : 0; });
EM_JS(void, PageSetText, (int id, const char* bytes, int length),
      { Module.page.setText(id, HEAPU8.slice(bytes, bytes + length)); });
// The page's text of a control as UTF-8 in memory the caller frees.
EM_JS(char*, PageText, (int id), {
  const text = Module.page.text(id);
  const size = lengthBytesUTF8(text) + 1;
  const out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});
EM_JS(void, PageEnable, (int id, int enabled), { Module.page.enable(id, !!enabled); });
EM_JS(void, PageSpinRange, (int id, int lower, int upper), { Module.page.spinRange(id, lower, upper); });
EM_JS(void, PageListReset, (), { Module.page.listReset(); });
EM_JS(void, PageListInsert, (int position, const char* bytes, int length),
      { Module.page.listInsert(position, HEAPU8.slice(bytes, bytes + length)); });
EM_JS(void, PageListSelect, (int position), { Module.page.listSelect(position); });
EM_JS(void, PageShowError, (const char* bytes, int length),
      { Module.page.showError(HEAPU8.slice(bytes, bytes + length)); });
EM_JS(void, PageDownload, (const char* name, int nameLength, const char* bytes, int length), {
  Module.page.download(HEAPU8.slice(name, name + nameLength), HEAPU8.slice(bytes, bytes + length));
});
EM_JS(void, PageRestoreTemplate, (), { Module.page.restoreTemplate(); });
// clang-format on

namespace web {

namespace {

int Length(std::string_view text) { return static_cast<int>(text.size()); }

bool IsEdit(int id) {
  switch (id) {
    case IDC_ADD: case IDC_HIGH: case IDC_LOW: case IDC_MAX: case IDC_CR: case IDC_RANGE:
      return true;
    default:
      return false;
  }
}

// The file a save command writes, handed to the page and removed at once.
constexpr const char kSaveFile[] = "/reelbo/save.tmp";

}  // namespace

// ---------------------------------------------------------------------------
// The selector

int PageSelector::AddSorted(const char* text) {
  int position = list_.AddSorted(text);
  if (position >= 0) {
    PageListInsert(position, text, Length(text));
    PageListSelect(list_.Selected());
  }
  return position;
}

bool PageSelector::SetItemData(int position, presets::PresetChoice* choice) {
  return list_.SetItemData(position, choice);
}

void PageSelector::Select(int position) {
  list_.Select(position);
  PageListSelect(list_.Selected());
}

void PageSelector::Reset() {
  list_.Reset();
  PageListReset();
}

// ---------------------------------------------------------------------------
// The host

WebHost::WebHost() {
  PageRestoreTemplate();
  for (auto [spin, buddy] : {std::pair{IDC_MAX_SPIN, IDC_MAX}, {IDC_CR_SPIN, IDC_CR}, {IDC_RANGE_SPIN, IDC_RANGE},
                              {IDC_ADD_SPIN, IDC_ADD}, {IDC_HIGH_SPIN, IDC_HIGH}, {IDC_LOW_SPIN, IDC_LOW}}) {
    spins_.emplace(spin, buddy);
  }
}

void WebHost::SetCheck(int id, bool checked) { PageSetCheck(id, checked); }

bool WebHost::IsChecked(int id) const { return PageIsChecked(id) != 0; }

void WebHost::SetSpinRange(int spinId, int32_t lower, int32_t upper) {
  spins_.at(spinId).SetRange(lower, upper);
  PageSpinRange(spinId, lower, upper);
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
  PageSetText(id, text, Length(text));
  if (IsEdit(id)) {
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
  if (!IsEdit(id)) {
    auto it = texts_.find(id);
    if (it != texts_.end()) return it->second;
  }
  char* utf8 = PageText(id);
  std::string text;
  // A character Shift-JIS lacks is left out; an edit holding one is no number anyway.
  platform::Utf8ToCp932(utf8, text);
  std::free(utf8);
  return text;
}

void WebHost::Enable(int id, bool enabled) { PageEnable(id, enabled); }

void WebHost::ShowError(const char* text, ui::ErrorBoxOwner) { PageShowError(text, Length(text)); }

std::optional<std::filesystem::path> WebHost::PromptSaveFile(const ui::SaveFilePrompt& prompt) {
  // A browser saves downloads without asking for a path: the file is written into the
  // in-memory file system and handed over under the save title's name.
  pendingName_ = sj<"判別手順">;
  if (prompt.defaultExtension != nullptr && *prompt.defaultExtension != '\0') {
    pendingName_ += '.';
    pendingName_ += prompt.defaultExtension;
  }
  std::error_code ec;
  std::filesystem::remove(kSaveFile, ec);
  pendingSave_ = kSaveFile;
  return pendingSave_;
}

void WebHost::DeliverSavedFile() {
  if (!pendingSave_) return;
  std::filesystem::path path = *pendingSave_;
  pendingSave_.reset();
  std::string bytes;
  if (platform::ReadFileBytes(path, bytes)) {
    PageDownload(pendingName_.data(), Length(pendingName_), bytes.data(), Length(bytes));
  }
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

void WebHost::EndDialog(int) { ended_ = true; }

bool WebHost::Start() {
  ui::OnInitDialog(*this, record_);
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
  if (!destroyed_) ui::OnCommand(*this, record_, id, event);
}

report::ReportText WebHost::GenerateReport() { return std::move(ui::GenerateProcedure(*this, record_).text); }

int WebHost::GenerateChart(std::string& svg) {
  const settings::Settings& s = ReadSettings();
  report::PresetSelection selection;
  std::string text;
  int selected = selector_.Selected();
  if (selected >= 0) {
    // The entry's text as the generation takes it: at most 255 bytes, whole characters.
    text = selector_.ItemText(selected);
    text.resize(platform::SjisCutLength(text.data(), text.size(), 255));
    selection.choice = selector_.ItemData(selected);
    selection.text = text.c_str();
  }
  return chart::GenerateChart(s, selection, svg);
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
