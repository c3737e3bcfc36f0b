// The Slogai report: payout thresholds per play count.
#include "report/report.h"

namespace report {

int RenderThresholdReport(char* destination, const engine::JudgeContext& ctx) {
  ReportBegin(destination);
  AppendReportHeader(ctx);
  ReportAppend("●判別P\r\n");
  ReportAppend("BIG終了後P回消化した時点でOUT枚の払い出しがあれば次のプレイが判別P\r\n");
  AppendRoleRateCriterion(ctx);
  AppendRoleList(ctx);
  ReportAppend("●判別表\r\n");
  if (ctx.evenOnly) ReportAppend("※偶数払い出しのみ\r\n");
  ReportAppend(" P  : OUT\r\n");
  const int step = ctx.evenOnly ? 2 : 1;
  for (int i = 1; i <= ctx.maxPlays; ++i) {
    int t = ctx.thresholdTable[2 * (i - 1)];
    int c = ctx.thresholdTable[2 * (i - 1) + 1];
    if (ctx.evenOnly) {
      t += t & 1;
      c += c & 1;
    }
    if (c >= t) continue;
    ReportAppendF("%3d : %3d", i - 1, c);
    if (ctx.rangeDisplay) {
      if (t - step > c) ReportAppendF("-%3d", t - step);
    } else {
      for (int x = c + step; x < t; x += step) ReportAppendF(",%3d", x);
    }
    ReportAppend("\r\n");
  }
  return gReport.length;
}

}  // namespace report
