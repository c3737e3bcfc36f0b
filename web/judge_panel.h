// The panel under the report for a preset entry with judge sub-roles: how often the
// report's criterion decides right at its minimum trial count, the rule that would be
// enough, the picture of the rules, and the figures of the player's tally of judge plays
// under the prior the player chose. The texts are made here; the page only shows them.
#pragma once

#include <string>

#include "stats/role_stats.h"

namespace web {

// The panel's texts for the figures s (their prior among them) and the tally t, as one
// JSON object (UTF-8) whose members name the page's elements: "heading",
// "chancesTarget", "chancesCompared", "errorsReport", "design", "errorsDesign", "count",
// "verdict", "posterior", "bayes", "remaining", "fixedRule" (texts), "verdictKind" and
// "bayesKind" ("pass", "fail", "continue"), "bar" (where the log-likelihood ratio stands
// between the test's lower and upper bound, 0 to 1). An invalid tally counts as none.
std::string JudgePanelJson(const stats::RoleStats& s, stats::Tally t);

// A tally's count as the player reads it: "3回中 2回出現（66.7%）", "0回中 0回出現".
std::string TallyCountText(stats::Tally t);

// The panel's share text of a prior: "50%", "12.5%".
std::string PriorText(double prior);

}  // namespace web
