// Placeholder until the Slomaga report is built.
#include "report/report.h"

namespace report {
int RenderSlomagaReport(char* destination, const engine::JudgeContext&) {
  ReportBegin(destination);
  return gReport.length;
}
}  // namespace report
