// The Slogai report: payout thresholds per play count.
#include "platform/cp932.h"
#include "report/report.h"

namespace report {

namespace {

// A row lists its payouts one by one up to this many; a longer row is written as its
// first and last payout joined by "-", the same payouts as the range display. Real
// machines stay far below it (the default values list 35 at 999 plays); without it,
// extreme values make a report of gigabytes.
constexpr int kMaxListedPayouts = 100;

// Writes value right-aligned in width characters, as "%*d" does; returns the end.
char* PutNumber(char* out, int value, int width) {
  char digits[12];
  int n = 0;
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[n++] = '-';
  for (int pad = width - n; pad > 0; --pad) *out++ = ' ';
  while (n > 0) *out++ = digits[--n];
  return out;
}

}  // namespace

int RenderThresholdReport(char* destination, const engine::JudgeContext& ctx) {
  ReportBegin(destination);
  AppendReportHeader(ctx);
  ReportAppend(sj<"●判別P\r\n">);
  ReportAppend(sj<"BIG終了後P回消化した時点でOUT枚の払い出しがあれば次のプレイが判別P\r\n">);
  AppendRoleRateCriterion(ctx);
  AppendRoleList(ctx);
  ReportAppend(sj<"●判別表\r\n">);
  if (ctx.evenOnly) ReportAppend(sj<"※偶数払い出しのみ\r\n">);
  ReportAppend(" P  : OUT\r\n");
  const int step = ctx.evenOnly ? 2 : 1;
  // Each row is formatted into a local buffer and appended once: with 999 plays the
  // table is most of the work of a generation.
  char row[16 + 12 * (kMaxListedPayouts + 1)];
  for (int i = 1; i <= ctx.maxPlays; ++i) {
    int t = ctx.thresholdTable[2 * (i - 1)];
    int c = ctx.thresholdTable[2 * (i - 1) + 1];
    if (ctx.evenOnly) {
      t += t & 1;
      c += c & 1;
    }
    if (c >= t) continue;
    char* out = PutNumber(row, i - 1, 3);  // "%3d : %3d"
    *out++ = ' ';
    *out++ = ':';
    *out++ = ' ';
    out = PutNumber(out, c, 3);
    const bool asRange = ctx.rangeDisplay || (t - 1 - c) / step + 1 > kMaxListedPayouts;
    if (asRange) {
      if (t - step > c) {
        *out++ = '-';
        out = PutNumber(out, t - step, 3);
      }
    } else {
      for (int x = c + step; x < t; x += step) {
        *out++ = ',';
        out = PutNumber(out, x, 3);
      }
    }
    *out++ = '\r';
    *out++ = '\n';
    *out = '\0';
    ReportAppend(row);
  }
  return gReport.length;
}

}  // namespace report
