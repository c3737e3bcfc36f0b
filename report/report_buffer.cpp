#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "report/report.h"

namespace report {

namespace {

// The first storage of a growing buffer: most Slomaga reports fit in it.
constexpr int64_t kFirstCapacity = 4096;

// Makes room for n more bytes and a NUL in a growing buffer; false after a failed
// enlargement (the buffer then only counts).
bool Grow(ReportBuffer& out, int64_t n) {
  const int64_t needed = int64_t{out.length} + n + 1;
  if (needed <= out.capacity) return true;
  int64_t capacity = out.capacity > 0 ? out.capacity : kFirstCapacity;
  while (capacity < needed) capacity *= 2;
  char* bigger = new (std::nothrow) char[static_cast<size_t>(capacity)];
  if (bigger == nullptr) {
    out.owned.reset();
    out.destination = nullptr;
    out.capacity = 0;
    out.failed = true;
    return false;
  }
  if (out.length > 0) std::memcpy(bigger, out.owned.get(), static_cast<size_t>(out.length));
  bigger[out.length] = '\0';
  out.owned.reset(bigger);
  out.destination = bigger;
  out.capacity = capacity;
  return true;
}

// The digits of v right-aligned in width characters, as "%*lld" writes them, at out;
// returns the end.
char* PutInteger(char* out, long long v, int width) {
  char digits[24];
  int n = 0;
  unsigned long long magnitude = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    digits[n++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (v < 0) digits[n++] = '-';
  for (int pad = width - n; pad > 0; --pad) *out++ = ' ';
  while (n > 0) *out++ = digits[--n];
  return out;
}

// Formats "%s", "%d", "%lld" (with a width of up to two digits) and "%%" into scratch
// (256 bytes, cut at 255 as vsnprintf cuts); returns the length, or -1 at any other
// conversion.
int FormatSimple(char (&scratch)[256], const char* format, va_list args) {
  constexpr int kRoom = 255;
  char piece[48];
  int n = 0;
  auto put = [&](const char* text, int length) {
    for (int k = 0; k < length && n < kRoom; ++k) scratch[n++] = text[k];
  };
  for (const char* p = format; *p != '\0'; ++p) {
    if (*p != '%') {
      if (n < kRoom) scratch[n++] = *p;
      continue;
    }
    ++p;
    if (*p == '%') {
      if (n < kRoom) scratch[n++] = '%';
      continue;
    }
    int width = 0;
    for (int digits = 0; *p >= '0' && *p <= '9'; ++p) {
      if (*p == '0' && digits == 0) return -1;  // a zero flag
      if (++digits > 2) return -1;
      width = width * 10 + (*p - '0');
    }
    if (*p == 's' && width == 0) {
      for (const char* text = va_arg(args, const char*); *text != '\0' && n < kRoom; ++text) scratch[n++] = *text;
    } else if (*p == 'd') {
      put(piece, static_cast<int>(PutInteger(piece, va_arg(args, int), width) - piece));
    } else if (p[0] == 'l' && p[1] == 'l' && p[2] == 'd') {
      p += 2;
      put(piece, static_cast<int>(PutInteger(piece, va_arg(args, long long), width) - piece));
    } else {
      return -1;
    }
  }
  scratch[n] = '\0';
  return n;
}

}  // namespace

void ReportBegin(ReportBuffer& out, char* destination) {
  out.length = 0;
  out.owned.reset();
  out.capacity = 0;
  out.failed = false;
  out.destination = destination;
}

void ReportBeginGrowing(ReportBuffer& out) {
  ReportBegin(out, nullptr);
  if (Grow(out, 0)) out.destination[0] = '\0';
}

char* ReportReserve(ReportBuffer& out, int64_t n) {
  if (out.capacity > 0 && !Grow(out, n)) return nullptr;
  return out.destination != nullptr ? out.destination + out.length : nullptr;
}

void ReportAppendBytes(ReportBuffer& out, const char* text, int64_t n) {
  if (char* at = ReportReserve(out, n)) {
    std::memcpy(at, text, static_cast<size_t>(n));
    at[n] = '\0';
  }
  out.length += static_cast<int32_t>(n);
}

void ReportAppend(ReportBuffer& out, const char* text) {
  ReportAppendBytes(out, text, static_cast<int64_t>(std::strlen(text)));
}

void ReportAppendF(ReportBuffer& out, const char* format, ...) {
  char scratch[256];
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  int n = FormatSimple(scratch, format, args);
  if (n < 0) {
    n = std::vsnprintf(scratch, sizeof scratch, format, again);
    if (n < 0) n = 0;
    if (n > 255) n = 255;
  }
  va_end(again);
  va_end(args);
  ReportAppendBytes(out, scratch, n);
}

ReportText RenderReport(const engine::JudgeContext& ctx) {
  auto render = ctx.method != engine::MethodSlogai ? RenderSlomagaReport : RenderThresholdReport;
  ReportBuffer out;
  ReportBeginGrowing(out);
  const int length = render(out, ctx);
  if (length <= 0 || out.failed) return nullptr;
  return std::move(out.owned);
}

}  // namespace report
