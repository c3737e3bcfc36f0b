#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "report/report.h"

namespace report {

ReportBuffer gReport;

void ReportBegin(char* destination) {
  gReport.length = 0;
  gReport.destination = destination;
}

void ReportAppend(const char* text) {
  const size_t n = std::strlen(text);
  if (gReport.destination != nullptr) std::memcpy(gReport.destination + gReport.length, text, n + 1);
  gReport.length += static_cast<int32_t>(n);
}

void ReportAppendF(const char* format, ...) {
  char scratch[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(scratch, sizeof scratch, format, args);
  va_end(args);
  ReportAppend(scratch);
}

ReportText RenderReport(const engine::JudgeContext& ctx) {
  auto render = ctx.method != engine::MethodSlogai ? RenderSlomagaReport : RenderThresholdReport;
  const int length = render(nullptr, ctx);
  if (length <= 0) return nullptr;
  ReportText text(new (std::nothrow) char[static_cast<size_t>(length) + 1]);
  if (!text) return nullptr;
  text[0] = '\0';
  render(text.get(), ctx);
  return text;
}

}  // namespace report
