/*
 * Turns the dialog's record into report text and hands it to a control or a file. Showing and
 * saving share no text: each generates it anew from the record, so a cut made for the screen never
 * reaches the file. A failed generation yields no text, which showing replaces by the failure's
 * message and writing by a false result.
 */
#include "ui/procedure.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/cp932.h"
#include "platform/file_io.h"
#include "ui/control_ids.h"

namespace ui {

namespace {

constexpr auto& kNotice = sj<"\r\n※以下省略\r\n（ファイルには保存されます）">;
constexpr size_t kNoticeLength = sizeof kNotice - 1;
static_assert(kNoticeLength == 42);

constexpr FileType kSaveFileTypes[] = {
    {"Text files (*.txt)", "*.txt"},
    {"All files (*.*)", "*.*"},
};

// The count 2 must match the entries of kSaveFileTypes.
constexpr SaveFilePrompt kSavePrompt = {
    sj<"判別手順の保存">, kSaveFileTypes, 2, "txt", true, true, 260,
};

}  // namespace

const char* const kTruncationNotice = kNotice;

report::PresetSelection SelectionOf(const DialogRecord& dialog) {
  report::PresetSelection selection;
  if (dialog.presetChoice) {
    selection.choice = dialog.presetChoice;
    selection.text = dialog.presetText.c_str();
  }
  return selection;
}

report::Generation GenerateProcedure(const DialogRecord& dialog) {
  return report::GenerateReport(dialog.settings, SelectionOf(dialog));
}

std::string DisplayText(std::string_view report) {
  if (report.size() <= kDisplayLimit) return std::string(report);
  // An LF is never part of a two-byte character, so a plain byte search finds line ends.
  // The LF must leave room for the notice's length of text after it.
  size_t last = std::min(kDisplayLimit, report.size() - kNoticeLength);
  // A report of 10020 bytes gives last = 9978, so the LF found is at 9977 at most and 42 bytes or
  // more follow it. The result never exceeds 10000 + 42 bytes.
  std::string_view head = report.substr(0, last);
  size_t lf = head.rfind('\n');
  std::string shown;
  if (lf != std::string_view::npos) shown.assign(report.substr(0, lf + 1));
  shown += kTruncationNotice;
  return shown;
}

bool ShowProcedure(DialogHost& host, DialogRecord& dialog, int boxId) {
  report::Generation made = GenerateProcedure(dialog);
  dialog.summary = made.text ? std::move(made.summary) : std::string(made.message);
  dialog.reportCurrent = true;
  // The string from DisplayText lives until SetText returns, so its pointer is good only during
  // the call.
  host.SetText(boxId, made.text ? DisplayText(made.text.get()).c_str() : made.message);
  return made.text != nullptr;
}

void SaveProcedure(DialogHost& host, const DialogRecord& dialog) {
  std::optional<std::filesystem::path> path = host.PromptSaveFile(kSavePrompt);
  if (!path) return;
  if (!WriteProcedureFile(host.FileStore(), dialog, *path)) host.ShowError(sj<"保存に失敗しました。">, ErrorBoxOwner::kDialog);
}

bool WriteProcedureFile(platform::Files& files, const DialogRecord& dialog, const std::filesystem::path& path) {
  report::Generation made = GenerateProcedure(dialog);
  if (!made.text) return false;
  return platform::WriteFileReplacing(files, path,
                                     std::string_view(made.text.get(), std::strlen(made.text.get())));
}

}  // namespace ui
