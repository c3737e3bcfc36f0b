// The Slogai report: payout thresholds per play count.
//
// The table is the bulk of the report (hundreds of kilobytes at 999 plays, megabytes at
// the extremes), so its size is added up from the thresholds alone, room for it is
// reserved at once, and the rows are written straight into the report. A row lists
// consecutive payouts, so the ",%3d" fields of every payout the table lists are
// formatted once into one text, and each row copies its slice of it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "platform/cp932.h"
#include "report/report.h"

namespace report {

namespace {

// A report whose rows, listed payout by payout, would make it larger than this is
// written with its long rows as ranges instead. No real machine comes near it (add
// 256, subtract values 100 and 90 at 999 plays list 252,409 bytes); extreme values
// would otherwise make a report of gigabytes.
constexpr int64_t kMaxListedReportBytes = int64_t{4} << 20;

// In such a report a row of more than this many payouts shows its first and last
// payout joined by "-", the same payouts as the range display.
constexpr int64_t kMaxListedPayouts = 100;

// ---------------------------------------------------------------------------------------
// Sizes, as "%3d" writes the numbers

int64_t Digits(int64_t magnitude) {
  int64_t n = 1;
  while (magnitude >= 10) magnitude /= 10, ++n;
  return n;
}

// The width of value formatted with "%3d".
int64_t FieldWidth(int64_t value) {
  const int64_t w = value < 0 ? Digits(-value) + 1 : Digits(value);
  return w < 3 ? 3 : w;
}

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && a < 0); }
int64_t CeilDiv(int64_t a, int64_t b) { return a / b + (a % b != 0 && a > 0); }

// How many of first, first + step, ..., first + (n - 1) step (step > 0) lie in [lo, hi].
int64_t CountInBand(int64_t first, int64_t step, int64_t n, int64_t lo, int64_t hi) {
  const int64_t last = first + (n - 1) * step;
  if (last < lo || first > hi) return 0;
  if (first >= lo && last <= hi) return n;
  int64_t kLo = CeilDiv(lo - first, step), kHi = FloorDiv(hi - first, step);
  if (kLo < 0) kLo = 0;
  if (kHi > n - 1) kHi = n - 1;
  return kHi >= kLo ? kHi - kLo + 1 : 0;
}

// The bytes of ",%3d" written for first, first + step, ..., n values: counted by
// bands of equal width, so a row of millions of payouts costs a few steps.
int64_t ListBytes(int64_t first, int64_t step, int64_t n) {
  if (n <= 0) return 0;
  const int64_t last = first + (n - 1) * step;
  if (first >= 0 && last <= 999) return 4 * n;  // the usual row: every payout three wide
  if (first >= 0 && FieldWidth(first) == FieldWidth(last)) return n * (1 + FieldWidth(first));
  const int64_t largest = last > -first ? last : -first;  // the widest magnitude
  int64_t total = 0;
  int64_t lo = 0, hi = 9;
  while (lo <= largest) {
    if (last >= lo) total += CountInBand(first, step, n, lo, hi) * (1 + FieldWidth(lo));
    if (first < 0) total += CountInBand(first, step, n, -hi, lo > 0 ? -lo : -1) * (1 + FieldWidth(-hi));
    lo = hi + 1;
    hi = hi * 10 + 9;
  }
  return total;
}

// One row of the table: for P plays made, the payouts c, c + step, ... below t.
struct Row {
  int64_t p;
  int64_t c;
  int64_t t;
  int64_t Payouts(int64_t step) const { return (t - 1 - c) / step + 1; }
};

// The row of play count i, or false when it has none.
bool RowOf(const engine::JudgeContext& ctx, int i, Row& row) {
  const int64_t at = 2 * (int64_t{i} - 1);
  int64_t t = ctx.thresholdTable[at];
  int64_t c = ctx.thresholdTable[at + 1];
  if (ctx.evenOnly) {
    t += t & 1;
    c += c & 1;
  }
  row = {i - 1, c, t};
  return c < t;
}

bool AsRange(const engine::JudgeContext& ctx, const Row& row, int64_t step, bool longRowsAsRange) {
  return ctx.rangeDisplay || (longRowsAsRange && row.Payouts(step) > kMaxListedPayouts);
}

int64_t RowBytes(const Row& row, int64_t step, bool asRange) {
  int64_t n = FieldWidth(row.p) + 3 + FieldWidth(row.c) + 2;  // "%3d : %3d" and CR LF
  if (!asRange) return n + ListBytes(row.c + step, step, row.Payouts(step) - 1);
  return row.t - step > row.c ? n + 1 + FieldWidth(row.t - step) : n;
}

int64_t TableBytes(const engine::JudgeContext& ctx, bool longRowsAsRange) {
  const int64_t step = ctx.evenOnly ? 2 : 1;
  int64_t total = 0;
  Row row;
  for (int i = 1; i <= ctx.maxPlays; ++i) {
    if (RowOf(ctx, i, row)) total += RowBytes(row, step, AsRange(ctx, row, step, longRowsAsRange));
  }
  return total;
}

// ---------------------------------------------------------------------------------------
// Writing

// Writes value right-aligned in three characters or more, as "%3d" does, if it fits
// before end; returns the new end of the text, or null when it does not fit.
char* PutNumber(char* out, const char* end, int64_t value) {
  if (value >= 0 && value < 1000) {  // nearly every number of a table
    if (out == nullptr || end - out < 3) return nullptr;
    const int v = static_cast<int>(value);
    out[0] = v >= 100 ? static_cast<char>('0' + v / 100) : ' ';
    out[1] = v >= 10 ? static_cast<char>('0' + v / 10 % 10) : ' ';
    out[2] = static_cast<char>('0' + v % 10);
    return out + 3;
  }
  char digits[24];
  int n = 0;
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[n++] = '-';
  const int width = n < 3 ? 3 : n;
  if (out == nullptr || end - out < width) return nullptr;
  for (int pad = width - n; pad > 0; --pad) *out++ = ' ';
  while (n > 0) *out++ = digits[--n];
  return out;
}

char* PutChar(char* out, const char* end, char c) {
  if (out == nullptr || out == end) return nullptr;
  *out++ = c;
  return out;
}

// The ",%3d" fields of lo, lo + step, ..., hi, one after the other: the text every listed
// row copies its payouts from.
struct FieldText {
  std::unique_ptr<char[]> text;
  int64_t lo = 0, hi = -1, step = 1;
  // Per width w of "%3d" (3 to 19): the first value of that width in the text and the
  // offset of its field, so that a field is found without adding up the ones before it.
  int64_t bandFirst[20] = {};
  int64_t bandOffset[20] = {};

  bool Covers(int64_t first, int64_t last) const {
    return text && first >= lo && last <= hi && (first - lo) % step == 0;
  }
  // The offset of the field of v, a value of the text.
  int64_t Offset(int64_t v) const {
    const int64_t w = FieldWidth(v);
    return bandOffset[w] + (v - bandFirst[w]) / step * (1 + w);
  }
  // The fields of first, first + step, ..., n of them.
  const char* At(int64_t first) const { return text.get() + Offset(first); }
};

// A text of a few kilobytes serves any real table. It is made only when it is no larger
// than the table, and never above this, whatever a hand-filled context asks for.
constexpr int64_t kMaxFieldTextBytes = int64_t{1} << 24;

// The fields of the payouts the listed rows hold, or an empty text when there are none,
// when it would be larger than the table (tableBytes) or when its allocation fails: the
// rows then format their payouts one by one.
FieldText MakeFieldText(const engine::JudgeContext& ctx, bool longRowsAsRange, int64_t tableBytes) {
  FieldText fields;
  const int64_t step = ctx.evenOnly ? 2 : 1;
  int64_t lo = INT64_MAX, hi = INT64_MIN;
  Row row;
  for (int i = 1; i <= ctx.maxPlays; ++i) {
    if (!RowOf(ctx, i, row) || AsRange(ctx, row, step, longRowsAsRange) || row.Payouts(step) < 2) continue;
    if (row.c + step < lo) lo = row.c + step;
    const int64_t last = row.c + (row.Payouts(step) - 1) * step;
    if (last > hi) hi = last;
  }
  if (lo > hi || lo < 0) return fields;
  const int64_t bytes = ListBytes(lo, step, (hi - lo) / step + 1);
  if (bytes > tableBytes || bytes > kMaxFieldTextBytes) return fields;
  fields.text.reset(new (std::nothrow) char[static_cast<size_t>(bytes)]);
  if (!fields.text) return fields;
  fields.lo = lo;
  fields.hi = hi;
  fields.step = step;
  char* out = fields.text.get();
  const char* end = out + bytes;
  // The digits of x, counted up by step as the fields are written (a division per digit
  // for every field would cost more than the copies it saves).
  char digits[24];
  int n = 0;
  for (uint64_t m = static_cast<uint64_t>(lo); n == 0 || m != 0; m /= 10) digits[n++] = static_cast<char>('0' + m % 10);
  int64_t width = 0;
  for (int64_t x = lo; x <= hi; x += step) {
    const int64_t w = n < 3 ? 3 : n;
    if (w != width) {
      width = w;
      fields.bandFirst[width] = x;
      fields.bandOffset[width] = out - fields.text.get();
    }
    if (end - out < 1 + w) break;
    *out++ = ',';
    for (int64_t pad = w - n; pad > 0; --pad) *out++ = ' ';
    for (int k = n - 1; k >= 0; --k) *out++ = digits[k];
    // x += step in the digits (lowest first).
    int carry = static_cast<int>(step);
    for (int k = 0; carry != 0; ++k) {
      if (k == n) digits[n++] = '0';
      const int d = digits[k] - '0' + carry;
      digits[k] = static_cast<char>('0' + d % 10);
      carry = d / 10;
    }
  }
  if (out != end) fields.text.reset();  // never: the text is exactly ListBytes long
  return fields;
}

// Writes the rows into [out, end), the room counted for them; the checks keep a
// miscount from ever writing past it. Returns the end of the text written.
char* WriteRows(const engine::JudgeContext& ctx, bool longRowsAsRange, const FieldText& fields, char* out,
                const char* end) {
  const int64_t step = ctx.evenOnly ? 2 : 1;
  Row row;
  for (int i = 1; i <= ctx.maxPlays && out != nullptr; ++i) {
    if (!RowOf(ctx, i, row)) continue;
    char* p = PutChar(PutChar(PutChar(PutNumber(out, end, row.p), end, ' '), end, ':'), end, ' ');
    p = PutNumber(p, end, row.c);
    if (AsRange(ctx, row, step, longRowsAsRange)) {
      if (row.t - step > row.c) p = PutNumber(PutChar(p, end, '-'), end, row.t - step);
    } else if (const int64_t n = row.Payouts(step) - 1; n > 0 && p != nullptr) {
      const int64_t first = row.c + step;
      if (fields.Covers(first, first + (n - 1) * step)) {
        const int64_t bytes = ListBytes(first, step, n);
        if (end - p < bytes) break;
        std::memcpy(p, fields.At(first), static_cast<size_t>(bytes));
        p += bytes;
      } else {
        for (int64_t x = first; x < row.t && p != nullptr; x += step) p = PutNumber(PutChar(p, end, ','), end, x);
      }
    }
    p = PutChar(PutChar(p, end, '\r'), end, '\n');
    if (p == nullptr) break;
    out = p;
  }
  return out;
}

}  // namespace

int RenderThresholdReport(ReportBuffer& out, const engine::JudgeContext& ctx) {
  AppendReportHeader(out, ctx);
  ReportAppend(out, sj<"●判別P\r\n">);
  ReportAppend(out, sj<"BIG終了後P回消化した時点でOUT枚の払い出しがあれば次のプレイが判別P\r\n">);
  AppendRoleRateCriterion(out, ctx);
  AppendRoleList(out, ctx);
  ReportAppend(out, sj<"●判別表\r\n">);
  if (ctx.evenOnly) ReportAppend(out, sj<"※偶数払い出しのみ\r\n">);
  ReportAppend(out, " P  : OUT\r\n");
  // Measured on the listed form (or the range display, when asked for) first.
  int64_t tableBytes = TableBytes(ctx, false);
  const bool longRowsAsRange = !ctx.rangeDisplay && out.length + tableBytes > kMaxListedReportBytes;
  if (longRowsAsRange) {
    ReportAppend(out, sj<"※払い出しの多い行は範囲で表示\r\n">);
    tableBytes = TableBytes(ctx, true);
  }
  if (tableBytes > INT32_MAX - 1 - out.length) return -1;
  char* begin = ReportReserve(out, tableBytes);
  if (begin == nullptr) {  // only counting
    out.length += static_cast<int32_t>(tableBytes);
    return out.length;
  }
  const FieldText fields = MakeFieldText(ctx, longRowsAsRange, tableBytes);
  char* end = WriteRows(ctx, longRowsAsRange, fields, begin, begin + tableBytes);
  *end = '\0';
  out.length += static_cast<int32_t>(end - begin);
  return out.length;
}

}  // namespace report
