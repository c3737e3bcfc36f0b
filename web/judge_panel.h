// The panel under the report for a preset entry with judge sub-roles: how often the
// report's criterion decides right at its minimum trial count, and the figures of the
// player's tally of judge plays. The texts are made here; the page only shows them.
#pragma once

#include <optional>
#include <string>

#include "presets/presets.h"
#include "stats/role_stats.h"

namespace web {

// The rates of a selector entry, when its machine has judge sub-roles whose rates can be
// told apart; nothing otherwise (no entry, no sub-roles, rates not decidable).
std::optional<stats::RoleStats> EntryRoleStats(const presets::PresetChoice* choice);

// The panel's texts for the figures s and the tally t, as one JSON object (UTF-8) whose
// members name the page's elements: "heading", "chancesTarget", "chancesCompared", "count",
// "verdict", "posterior", "remaining", "fixedRule" (texts), "verdictKind" ("pass",
// "fail", "continue"), "bar" (where the log-likelihood ratio stands between the test's
// lower and upper bound, 0 to 1). An invalid tally counts as none.
std::string JudgePanelJson(const stats::RoleStats& s, stats::Tally t);

}  // namespace web
