// The chance to pass against the true sub-role rate (an operating characteristic) of the
// three rules the statistics compare: the report's criterion at its minimum trials, the
// smallest fixed rule that meets the error levels, and the sequential test with its limit.
//
// Exact points from the binomial tails and the sequential test's dynamic programme, from
// the lower rate - 0.1 to the higher + 0.1 (within 0..1), with the two rates marked. The
// document follows the chart's conventions (UTF-8, viewBox, dark mode, Okabe-Ito colours
// told apart by dashes too) and is drawn for a width of 360 px, where every text is at
// least 11 px.
#pragma once

#include <string>
#include <string_view>

#include "stats/role_stats.h"

namespace chart {

// The number of points of each curve.
constexpr int kOcPoints = 121;

// The figures s of a successful stats::ComputeRoleStats as a document titled title
// (UTF-8), into svg. The sequential test's curve is left out, with a note, when its
// exact figures were (s.sprtExact.computed false) or when kOcPoints of them would take
// more than stats::kSprtExactWork steps; the designed rule's, with a note, when there is none.
void RenderOcChart(const stats::RoleStats& s, std::string_view title, std::string& svg);

}  // namespace chart
