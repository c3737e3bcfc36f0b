// The sub-role statistics of the preset entry the settings choose: the one road from
// the settings to the figures, shared by the command line and the web page.
#pragma once

#include <string>

#include "report/generate.h"
#include "stats/role_stats.h"

namespace report {

enum class EntryStatsResult {
  kOk,
  kNoPreset,      // the preset input is off, or no entry is selected
  kNoSubRoles,    // the entry's machine has no judge sub-roles
  kNotDecidable,  // the entry's two rates cannot be told apart (stats::IsDecidable)
  kBadTally,      // the tally given is not valid (stats::IsValidTally)
  kBadOptions,    // an option is outside its range (stats::IsValidOptions)
};

// Fills out with the figures of the failing and passing sub-role rates of the selected
// entry's setting, the rates the report's criterion reads. Returns Ok, or why there
// are none (out unchanged).
EntryStatsResult ComputeEntryRoleStats(const settings::Settings& s, const PresetSelection& selection,
                                       const stats::StatsOptions& options, stats::RoleStats& out);
inline EntryStatsResult ComputeEntryRoleStats(const settings::Settings& s, const PresetSelection& selection,
                                              stats::RoleStats& out) {
  return ComputeEntryRoleStats(s, selection, {}, out);
}

// The failing and passing sub-role rates of a selector entry (its machine's rates for its
// setting): the one place that reads them. Ok when they can be told apart (a and b set),
// else why not.
EntryStatsResult ChoiceRoleRates(const presets::PresetChoice* choice, double& a, double& b);

// The same for a selector entry alone (a machine and its setting), as the web page's panel
// reads it.
EntryStatsResult ComputeChoiceRoleStats(const presets::PresetChoice* choice, const stats::StatsOptions& options,
                                        stats::RoleStats& out);

// The same figures, and those of tally when it is given, as the JSON object of
// stats::FormatRoleStatsJson, into json (without a line end). Returns Ok, or why there
// is no object (json unchanged).
EntryStatsResult EntryRoleStatsJson(const settings::Settings& s, const PresetSelection& selection,
                                    const stats::StatsOptions& options, const stats::Tally* tally,
                                    std::string& json);
inline EntryStatsResult EntryRoleStatsJson(const settings::Settings& s, const PresetSelection& selection,
                                           const stats::Tally* tally, std::string& json) {
  return EntryRoleStatsJson(s, selection, {}, tally, json);
}

// A one-line ASCII explanation of a result other than Ok, for messages.
const char* EntryStatsProblem(EntryStatsResult result);

}  // namespace report
