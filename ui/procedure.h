// Generating the report from the dialog's record, showing it and saving it. The caller
// reads the controls into the record first (ReadControls); nothing here reads a control.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "report/generate.h"
#include "ui/dialog_record.h"
#include "ui/dialog_host.h"

namespace ui {

// Bytes of a report the report box shows uncut.
constexpr size_t kDisplayLimit = 10000;
// Appended where a longer report is cut (42 bytes).
extern const char* const kTruncationNotice;

// The selector's entry the record holds, as the generation takes it.
report::PresetSelection SelectionOf(const DialogRecord& dialog);

// Generates the report for the record's settings (with its selected entry when the
// preset input is chosen): the text, which the caller owns, or the code and message of
// the failure (report::Generation).
report::Generation GenerateProcedure(const DialogRecord& dialog);

// The text the report box shows for a report: the report itself up to kDisplayLimit
// bytes; a longer one is cut after the last LF among its first kDisplayLimit bytes that
// is followed by at least the notice's length of text, and the notice appended; with no
// such LF, the notice alone.
std::string DisplayText(std::string_view report);

// Generates and shows the report of the record, or the message of its failure, in the
// control boxId, and sets the record's summary. True exactly when a report is shown.
bool ShowProcedure(DialogHost& host, DialogRecord& dialog, int boxId);

// The save command: prompts for a file and writes the report uncut; a failure shows
// "保存に失敗しました。" in an error box owned by the dialog. Cancelling does nothing.
void SaveProcedure(DialogHost& host, const DialogRecord& dialog);

// Generates the report and writes exactly its bytes to path in files, replacing an
// existing file only once the whole text is written. False when there is no report or the
// write fails; the old file is then as it was.
bool WriteProcedureFile(platform::Files& files, const DialogRecord& dialog, const std::filesystem::path& path);

}  // namespace ui
