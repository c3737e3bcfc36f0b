// The two charts' bodies, written into one document each.
#pragma once

#include "chart/svg.h"
#include "engine/judge.h"

namespace chart {

// The whole Slomaga document of a computed context; target and compared as
// PickSubtractValues gives them.
void DrawSlomagaChart(SvgWriter& svg, const engine::JudgeContext& ctx, int target, int compared);

// The whole Slogai document of a computed context.
void DrawSlogaiChart(SvgWriter& svg, const engine::JudgeContext& ctx, int target, int compared);

}  // namespace chart
