/*
 * Looks up the two sub-role rates of a preset entry's setting and turns them into statistics or
 * JSON, with a result code for each reason there are none. The calls form a chain:
 * EntryRoleStatsJson checks the tally, ComputeEntryRoleStats checks that presets are on, and
 * ComputeChoiceRoleStats gets the rates from ChoiceRoleRates before computing. The first check
 * that fails decides the result, which EntryStatsProblem puts into words.
 */
#include "report/role_stats.h"

namespace report {

EntryStatsResult ChoiceRoleRates(const presets::PresetChoice* choice, double& a, double& b) {
  if (choice == nullptr || choice->machine == nullptr) return EntryStatsResult::kNoPreset;
  const presets::PresetMachine& m = *choice->machine;
  const int setting = choice->setting;
  // Settings count from 1 and the rate arrays from 0, so this range check must precede the setting
  // - 1 indexing below; setting 6 reads element 5.
  if (m.roleNames[0] == '\0' || setting < 1 || setting > 6) return EntryStatsResult::kNoSubRoles;
  // Tested before a and b are assigned, so the caller's values survive a refusal.
  if (!stats::IsDecidable(m.roleRateA[setting - 1], m.roleRateB[setting - 1])) return EntryStatsResult::kNotDecidable;
  a = m.roleRateA[setting - 1];
  b = m.roleRateB[setting - 1];
  return EntryStatsResult::kOk;
}

EntryStatsResult ComputeChoiceRoleStats(const presets::PresetChoice* choice, const stats::StatsOptions& options,
                                        stats::RoleStats& out) {
  double a = 0, b = 0;
  if (EntryStatsResult r = ChoiceRoleRates(choice, a, b); r != EntryStatsResult::kOk) return r;
  if (!stats::ComputeRoleStats(a, b, options, out)) return EntryStatsResult::kBadOptions;
  return EntryStatsResult::kOk;
}

EntryStatsResult ComputeEntryRoleStats(const settings::Settings& s, const PresetSelection& selection,
                                       const stats::StatsOptions& options, stats::RoleStats& out) {
  // The rates the report's criterion reads: the chosen setting's, of the entry's machine.
  if (!s.bPreset) return EntryStatsResult::kNoPreset;
  // A null choice needs no test here, since ChoiceRoleRates answers it with kNoPreset.
  return ComputeChoiceRoleStats(selection.choice, options, out);
}

EntryStatsResult EntryRoleStatsJson(const settings::Settings& s, const PresetSelection& selection,
                                    const stats::StatsOptions& options, const stats::Tally* tally,
                                    std::string& json) {
  // An invalid tally is reported ahead of a missing preset or bad options; a null tally is allowed
  // and means figures without one.
  if (tally != nullptr && !stats::IsValidTally(*tally)) return EntryStatsResult::kBadTally;
  stats::RoleStats figures;
  const EntryStatsResult result = ComputeEntryRoleStats(s, selection, options, figures);
  if (result == EntryStatsResult::kOk) json = stats::FormatRoleStatsJson(figures, tally);
  return result;
}

const char* EntryStatsProblem(EntryStatsResult result) {
  switch (result) {
    case EntryStatsResult::kOk: return "";
    case EntryStatsResult::kNoPreset: return "the statistics need a preset entry (bPreset=1 szPreset=TEXT)";
    case EntryStatsResult::kNoSubRoles: return "the machine of this preset entry has no judge sub-roles";
    case EntryStatsResult::kNotDecidable:
      return "the judge sub-role rates of this setting decide nothing: each must lie strictly between 0 and 1 "
             "and the two must differ";
    case EntryStatsResult::kBadOptions:
      return "the statistics' options are out of range: 0 < prior < 1, 1e-300 <= alpha, beta < 0.5, "
             "1 <= max-trials <= 2^53";
    // Leaves the switch for the tally text at the end, which also gives a value outside the enum a
    // non-null string.
    case EntryStatsResult::kBadTally: break;
  }
  return "the tally is not K/N with 0 <= K <= N <= 2147483647";
}

}  // namespace report
