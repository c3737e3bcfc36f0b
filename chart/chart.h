// The chart of a procedure: an SVG picture drawn from the engine's results.
//
// Slomaga: for each BIG-end procedure the report shows (the drop variant, and the keep
// variant unless only the drop variant is shown; for a no-reset machine the SS cycle
// instead), the credit display expected after each play under the target and under the
// compared subtract value, the line at the judge credit J and the judge play.
// Slogai: the band of payouts that make the next play the judge play, between the
// compared and the target threshold, against the plays made.
//
// The document is UTF-8, self-contained (no script, no external reference), carries a
// viewBox and a dark variant through prefers-color-scheme, and is the same to the byte
// for the same context on every platform.
#pragma once

#include <string>

#include "engine/judge.h"
#include "report/generate.h"
#include "settings/settings.h"

namespace chart {

// The chart of ctx after a successful engine::ComputeJudge and before FreeResults, drawn
// for a width in CSS pixels: 0 (or 720 and more) the desktop picture, 720 units wide
// and scalable; a narrower width a phone layout at that width (at least 240), whose
// texts show at 12 px and more when it is shown at its width (chart/svg.h).
// Returns 0 with the document in svg, or with svg empty engine::kErrorNoMemory, or
// engine::kErrorBadSubtract when ctx holds no results of its method to draw.
int RenderChart(const engine::JudgeContext& ctx, std::string& svg, int widthPx = 0);

// The chart of the settings (and of the selection when s.bPreset is on), computed as the
// report is, for a width as RenderChart takes it. Returns 0 with the document in svg, or
// the code the report would fail with (-1..-4; -3 also when the document cannot be
// allocated) with svg empty.
int GenerateChart(const settings::Settings& s, const report::PresetSelection& selection,
                  std::string& svg, int widthPx = 0);

}  // namespace chart
