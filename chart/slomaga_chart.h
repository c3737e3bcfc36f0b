// The two charts' bodies, written into one document each.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "chart/svg.h"
#include "engine/judge.h"

namespace chart {

// Up to this many plays a line has a point per play; beyond, the plays are cut into
// kBuckets equal runs (see slomaga_chart.cpp).
constexpr int64_t kPlainPlays = 1600;
constexpr int64_t kBuckets = 400;

struct Point {
  int64_t play, balance;
};

// Both lines of one sequence (prefix codes, then cycle codes read endlessly) over plays
// 0..plays: their points after thinning, in play order, the lowest and highest balance of
// either line over all plays, and the balances at judgePlay (0 when it is 0).
struct Lines {
  std::vector<Point> target, compared;
  int64_t low = 0, high = 0, judgeTarget = 0, judgeCompared = 0;
};
Lines WalkLines(const int32_t* sequence, int32_t prefix, int32_t cycle, int64_t base, int32_t a,
                int32_t sT, int32_t sC, int64_t plays, int64_t judgePlay);

// The whole Slomaga document of a computed context in a layout; target and compared as
// PickSubtractValues gives them.
void DrawSlomagaChart(SvgWriter& svg, const Layout& layout, const engine::JudgeContext& ctx, int target,
                      int compared);

// The whole Slogai document of a computed context in a layout.
void DrawSlogaiChart(SvgWriter& svg, const Layout& layout, const engine::JudgeContext& ctx, int target,
                     int compared);

// The notes under a chart: on a phone each wrapped to the width, else one line each.
// Writes them from baseline y on and returns the baseline of the last line.
Tenths DrawNotes(SvgWriter& svg, const Layout& layout, Tenths y, const std::vector<std::string_view>& notes);
// The height DrawNotes takes below its first baseline.
Tenths NotesHeight(const Layout& layout, const std::vector<std::string_view>& notes);

}  // namespace chart
