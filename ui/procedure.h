// Generating the report from the dialog's controls, showing it and saving it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "report/generate.h"
#include "ui/dialog.h"
#include "ui/dialog_host.h"

namespace ui {

// Bytes of a report the report box shows uncut.
constexpr size_t kDisplayLimit = 10000;
// Appended where a longer report is cut (42 bytes).
extern const char* const kTruncationNotice;

// Reads the controls into the record's settings and generates the report for them (with
// the selector's selected entry when the preset input is chosen): the text, which the
// caller owns, or the code and message of the failure (report::Generation).
report::Generation GenerateProcedure(DialogHost& host, DialogRecord& dialog);

// The text the report box shows for a report: the report itself up to kDisplayLimit
// bytes; a longer one is cut after the last LF among its first kDisplayLimit bytes that
// is followed by at least the notice's length of text, and the notice appended; with no
// such LF, the notice alone.
std::string DisplayText(std::string_view report);

// Generates and shows the report, or the message of its failure, in the control
// boxId. True exactly when a report is shown.
bool ShowProcedure(DialogHost& host, DialogRecord& dialog, int boxId);

// The save command: prompts for a file and writes the report uncut; a failure shows
// "保存に失敗しました。" in an error box owned by the dialog. Cancelling does nothing.
void SaveProcedure(DialogHost& host, DialogRecord& dialog);

// Generates the report and writes exactly its bytes to path, replacing an existing file
// only once the whole text is written. False when there is no report or the write fails;
// the old file is then as it was.
bool WriteProcedureFile(DialogHost& host, DialogRecord& dialog, const std::filesystem::path& path);

}  // namespace ui
