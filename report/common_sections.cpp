// The sections every report shares: header, sub-role criterion, sub-role list.
#include "platform/cp932.h"
#include "report/report.h"
#include "stats/role_stats.h"

namespace report {

// Only a preset selection leaves a title in the context (FillJudgeContext clears it otherwise), so
// hand-entered settings get the line naming the add value and both subtract values instead.
void AppendReportHeader(ReportBuffer& out, const engine::JudgeContext& ctx) {
  if (ctx.title[0] != '\0') {
    ReportAppend(out, "[");
    ReportAppend(out, ctx.title);
    ReportAppend(out, "]\r\n");
    return;
  }
  int target = 0, compared = 0;
  engine::PickSubtractValues(ctx, target, compared);
  ReportAppendF(out, sj<"[加算値%d／高設定減算値%d／低設定減算値%dでの高設定判別]\r\n">, ctx.addValue, target, compared);
}

void AppendRoleList(ReportBuffer& out, const engine::JudgeContext& ctx) {
  if (ctx.roleNames[0] == '\0') return;
  ReportAppend(out, sj<"●判別子役\r\n">);
  ReportAppend(out, ctx.roleNames);
  ReportAppend(out, "\r\n");
}

void AppendRoleRateCriterion(ReportBuffer& out, const engine::JudgeContext& ctx) {
  if (ctx.roleNames[0] == '\0') return;
  const int s = ctx.targetSetting;
  // targetSetting is 0 when no preset is used. The check also keeps s - 1 inside the six-entry
  // rate arrays.
  if (s < 1 || s > 6) return;
  stats::RoleCriterion c;
  if (!stats::ComputeRoleCriterion(ctx.roleRateA[s - 1], ctx.roleRateB[s - 1], c)) return;
  ReportAppend(out, sj<"●判別子役出現率\r\n">);
  // Either line may be absent. passHigh swaps the verdicts: when set, hiPct or more passes and
  // loPct or less fails; when clear, hiPct or more fails and loPct or less passes.
  if (c.upperLine) ReportAppendF(out, sj<"%d%%以上なら%s\r\n">, c.hiPct, c.passHigh ? sj<"合格"> : sj<"不合格">);
  if (c.lowerLine) ReportAppendF(out, sj<"%d%%以下なら%s\r\n">, c.loPct, c.passHigh ? sj<"不合格"> : sj<"合格">);
  ReportAppendF(out, sj<"※最低%d回の試行を行う事\r\n">, c.minTrials);
}

}  // namespace report
