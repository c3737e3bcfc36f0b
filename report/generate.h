// The one road from the settings to a report, shared by the dialog and the command line.
#pragma once

#include <string>

#include "engine/judge.h"
#include "presets/presets.h"
#include "report/report.h"
#include "settings/settings.h"

namespace report {

// The selected entry of the preset selector: its item data and its text; choice is
// null when nothing is selected.
struct PresetSelection {
  const presets::PresetChoice* choice = nullptr;
  const char* text = "";
};

// Fills the inputs of ctx from the settings and, when s.bPreset is on, from the
// selection. Returns false when the preset input is chosen but nothing is selected.
bool FillJudgeContext(const settings::Settings& s, const PresetSelection& selection,
                      engine::JudgeContext& ctx);

// Fills ctx from the settings (and the selection) and computes it, as every generation
// does. Returns 0 with the results in ctx (released by engine::FreeResults), or -1..-4
// (-4 for the Slogai method with a no-reset machine) with no result left allocated.
int ComputeJudgeForSettings(const settings::Settings& s, const PresetSelection& selection,
                            engine::JudgeContext& ctx);

// The outcome of one generation: the report, or why there is none.
struct Generation {
  ReportText text;  // the report; empty on failure
  // 0 with a report; on failure -1..-4 (-4 for the Slogai method with a no-reset
  // machine), or 0 when only the text's allocation failed.
  int code = 0;
  // With no report, the fixed message that says why (that of -3 when only the text's
  // allocation failed); null with a report.
  const char* message = nullptr;
  // With a report, its one-line summary (SummaryLine); empty without one.
  std::string summary;
};

// The report's result in one line (Shift-JIS), for a host that keeps it in view while
// the inputs change. Slomaga: the judge play and judge CR of the first procedure
// ("判別P 24P目・CR30"), or for a no-reset machine that the SS procedure is the
// judgement. Slogai: the first row of the table ("判別表 5P : OUT 7", several payouts
// as "40-41"), or that the table has no row. Needs a successful ComputeJudge.
std::string SummaryLine(const engine::JudgeContext& ctx);

// Computes and renders the report of the settings (and the selection, when s.bPreset
// is on).
Generation GenerateReport(const settings::Settings& s, const PresetSelection& selection);

}  // namespace report
