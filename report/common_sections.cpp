// The sections every report shares: header, sub-role criterion, sub-role list.
#include <cmath>
#include <cstdint>

#include "platform/cp932.h"
#include "report/report.h"

namespace report {

namespace {

// A double as a 32-bit integer, truncated toward zero and held within [lo, hi];
// a NaN counts as lo. Converting an out-of-range double to int is undefined.
int32_t TruncateClamped(double v, int32_t lo, int32_t hi) {
  if (!(v > lo)) return lo;
  if (v >= hi) return hi;
  return static_cast<int32_t>(v);
}

}  // namespace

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
  if (s < 1 || s > 6) return;
  const double a = ctx.roleRateA[s - 1];
  const double b = ctx.roleRateB[s - 1];
  // An infinite rate (a sub-role line with a zero denominator) gives no usable
  // criterion, the same as a NaN.
  if (a == b || !std::isfinite(a) || !std::isfinite(b)) return;
  const bool passHigh = b > a;
  const double hi = passHigh ? b : a;
  const double lo = passHigh ? a : b;
  const double d = hi - lo;
  const double nHi = 2.0736 * hi * (1 - hi) / d / d;
  const double nLo = 2.0736 * lo * (1 - lo) / d / d;
  const double trials = nHi > nLo ? nHi : nLo;
  // Rates far outside 0..1 only come from hand-made presets; the percentages are held
  // inside 32 bits so that formatting them stays defined.
  const int32_t hiPct = TruncateClamped(5.0 * std::floor(20.0 * hi), -2000000000, 2000000000);
  const int32_t loPct = TruncateClamped(5.0 * std::ceil(20.0 * lo), -2000000000, 2000000000);
  ReportAppend(out, sj<"●判別子役出現率\r\n">);
  if (passHigh) ReportAppendF(out, sj<"%d%%以上なら%s\r\n">, hiPct, sj<"合格">);
  else if (hiPct > loPct) ReportAppendF(out, sj<"%d%%以上なら%s\r\n">, hiPct, sj<"不合格">);
  if (!passHigh) ReportAppendF(out, sj<"%d%%以下なら%s\r\n">, loPct, sj<"合格">);
  else if (hiPct > loPct) ReportAppendF(out, sj<"%d%%以下なら%s\r\n">, loPct, sj<"不合格">);
  // The next multiple of 10 above the trial count. Counts beyond 32 bits (rates a
  // hair apart) are held at 2147483639, which shows as 2147483640.
  const int32_t n = TruncateClamped(trials, INT32_MIN, 2147483639);
  ReportAppendF(out, sj<"※最低%d回の試行を行う事\r\n">, (n / 10 + 1) * 10);
}

}  // namespace report
