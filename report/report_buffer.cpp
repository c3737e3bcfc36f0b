#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "report/report.h"

namespace report {

void ReportBegin(ReportBuffer& out, char* destination) {
  out.length = 0;
  out.destination = destination;
}

void ReportAppend(ReportBuffer& out, const char* text) {
  const size_t n = std::strlen(text);
  if (out.destination != nullptr) std::memcpy(out.destination + out.length, text, n + 1);
  out.length += static_cast<int32_t>(n);
}

void ReportAppendF(ReportBuffer& out, const char* format, ...) {
  char scratch[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(scratch, sizeof scratch, format, args);
  va_end(args);
  ReportAppend(out, scratch);
}

ReportText RenderReport(const engine::JudgeContext& ctx) {
  auto render = ctx.method != engine::MethodSlogai ? RenderSlomagaReport : RenderThresholdReport;
  ReportBuffer out;
  ReportBegin(out, nullptr);
  const int length = render(out, ctx);
  if (length <= 0) return nullptr;
  ReportText text(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
  if (!text) return nullptr;
  text[0] = '\0';
  ReportBegin(out, text.get());
  render(out, ctx);
  return text;
}

}  // namespace report
