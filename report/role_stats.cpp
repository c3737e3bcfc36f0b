#include "report/role_stats.h"

namespace report {

EntryStatsResult ComputeEntryRoleStats(const settings::Settings& s, const PresetSelection& selection,
                                       stats::RoleStats& out) {
  engine::JudgeContext ctx;
  if (!s.bPreset || !FillJudgeContext(s, selection, ctx)) return EntryStatsResult::NoPreset;
  const int setting = ctx.targetSetting;
  if (ctx.roleNames[0] == '\0' || setting < 1 || setting > 6) return EntryStatsResult::NoSubRoles;
  if (!stats::ComputeRoleStats(ctx.roleRateA[setting - 1], ctx.roleRateB[setting - 1], out)) {
    return EntryStatsResult::NotDecidable;
  }
  return EntryStatsResult::Ok;
}

EntryStatsResult EntryRoleStatsJson(const settings::Settings& s, const PresetSelection& selection,
                                    const stats::Tally* tally, std::string& json) {
  if (tally != nullptr && !stats::IsValidTally(*tally)) return EntryStatsResult::BadTally;
  stats::RoleStats figures;
  const EntryStatsResult result = ComputeEntryRoleStats(s, selection, figures);
  if (result == EntryStatsResult::Ok) json = stats::FormatRoleStatsJson(figures, tally);
  return result;
}

const char* EntryStatsProblem(EntryStatsResult result) {
  switch (result) {
    case EntryStatsResult::Ok: return "";
    case EntryStatsResult::NoPreset: return "the statistics need a preset entry (bPreset=1 szPreset=TEXT)";
    case EntryStatsResult::NoSubRoles: return "the machine of this preset entry has no judge sub-roles";
    case EntryStatsResult::NotDecidable:
      return "the judge sub-role rates of this setting decide nothing: each must lie strictly between 0 and 1 "
             "and the two must differ";
    case EntryStatsResult::BadTally: break;
  }
  return "the tally is not K/N with 0 <= K <= N <= 2147483647";
}

}  // namespace report
