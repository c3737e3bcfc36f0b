// The SS procedure: find the limit CR, repeat the bet cycle and read the pace of the
// limit CR's drift.
#include <cmath>
#include <cstdint>

#include "platform/cp932.h"
#include "report/report.h"

namespace report {

namespace {

// Read in place of a limit cycle that was never built: no plays.
constexpr int32_t kNoCycle[] = {0};

// Expected fall of the credit display per cycle under subtract value s:
// (A × S − 3 × s × L) ÷ A, the numerator an exact integer and the quotient a double.
// The numerator is formed in 64 bits: a preset's other settings may hold any value,
// and for every numerator that fits 32 bits the result is the same.
double Drift(int32_t addValue, int32_t cyclePlays, int32_t cycleLen, int32_t s) {
  if (addValue == 0) return 0.0;  // never after a successful computation
  int64_t paid = 0;
  int64_t numerator = 0;
  if (__builtin_mul_overflow(int64_t{3} * s, int64_t{cycleLen}, &paid) ||
      __builtin_sub_overflow(int64_t{addValue} * cyclePlays, paid, &numerator)) {
    return (static_cast<double>(addValue) * cyclePlays - 3.0 * s * cycleLen) / addValue;
  }
  return static_cast<double>(numerator) / addValue;
}

// Plays per credit of drift, always positive, and its direction word.
double Pace(int32_t cycleLen, double drift, const char*& direction) {
  const double q = cycleLen / drift;
  direction = q > 0 ? sj<"下"> : sj<"上">;
  return std::fabs(q);
}

}  // namespace

void AppendSSProcedure(ReportBuffer& out, const engine::JudgeContext& ctx) {
  int stepNumber = 1;
  ReportAppend(out, sj<"\r\n[SS設定判別手順]\r\n">);
  ReportAppend(out, sj<"●手順\r\n">);
  ReportAppendF(out, sj<"%2d.リミットCRを探す\r\n">, stepNumber++);
  if (ctx.limitCycle) {
    AppendStepSequence(out, ctx.limitCycle.get(), ctx.limitCycleLen, 0, stepNumber, ctx.maxLine);
  } else {
    AppendStepSequence(out, kNoCycle, 0, stepNumber, ctx.maxLine);
  }
  ReportAppend(out, sj<"を繰り返し、リミットCR移行ペースを観察する\r\n">);
  ReportAppend(out, sj<"●リミットCR移行ペース\r\n">);

  const int32_t a = ctx.addValue;
  const int32_t cyclePlays = ctx.limitCyclePlays;
  const int32_t cycleLen = ctx.limitCycleLen;
  double kept = 0.0;
  if (ctx.targetSetting == 0) {
    // Target line first, then the compared line.
    const int32_t values[2] = {ctx.subtractValues[1], ctx.subtractValues[0]};
    const char* verdicts[2] = {sj<"合格">, sj<"不合格">};
    for (int k = 0; k < 2; ++k) {
      const double g = Drift(a, cyclePlays, cycleLen, values[k]);
      if (k == 0) kept = g;
      if (g == 0.0) {
        ReportAppend(out, sj<"移行しなければ">);
      } else {
        const char* direction = nullptr;
        const double pace = Pace(cycleLen, g, direction);
        ReportAppendF(out, sj<"%.1fPで1CR%sがれば">, pace, direction);
      }
      ReportAppendF(out, "%s\r\n", verdicts[k]);
    }
  } else {
    for (int n = 1; n <= 6; ++n) {
      const double g = Drift(a, cyclePlays, cycleLen, ctx.subtractValues[n - 1]);
      if (n == ctx.targetSetting) kept = g;
      ReportAppendF(out, sj<"設定%d : ">, n);
      if (g == 0.0) {
        ReportAppend(out, sj<"移行しない\r\n">);
      } else {
        const char* direction = nullptr;
        const double pace = Pace(cycleLen, g, direction);
        ReportAppendF(out, sj<"%5.1fPで1CR%sがる\r\n">, pace, direction);
      }
    }
  }
  if (kept != 0.0) {
    ReportAppend(out, sj<"※リミットCRが増加傾向なら合格\r\n">);
  } else {
    ReportAppend(out, sj<"※リミットCRが減少傾向でなければ合格\r\n">);
  }
  AppendRoleList(out, ctx);
}

}  // namespace report
