// The one road from the settings to a report, shared by the dialog and the command line.
#pragma once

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

// Computes and renders the report of the settings (and the selection, when s.bPreset
// is on). On success returns the text and sets code to 0. On failure returns empty and
// sets code to -1..-4 (-4 for the Slogai method with a no-reset machine), or to 0 when
// only the text's allocation failed.
ReportText GenerateReport(const settings::Settings& s, const PresetSelection& selection, int& code);

}  // namespace report
