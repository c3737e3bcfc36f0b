// The report text builder and every renderer of both methods.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/judge.h"

namespace report {

// The accumulator a rendering appends to. Every renderer is handed the one it writes
// to, so each rendering owns its own and any number of them may run at once.
struct ReportBuffer {
  int32_t length = 0;           // bytes appended since the last ReportBegin
  char* destination = nullptr;  // none while only counting
  // A growing buffer (ReportBeginGrowing): destination is owned storage of capacity
  // bytes, enlarged as the text grows. When enlarging fails, the storage is released,
  // failed is set, and the rendering goes on only counting.
  std::unique_ptr<char[]> owned;
  int64_t capacity = 0;
  bool failed = false;
};

// Starts a rendering into out: length 0, text written to destination (or only counted
// when null). Destination must have room for everything appended and its NUL.
void ReportBegin(ReportBuffer& out, char* destination);

// Starts a rendering into a buffer that grows with the text (out.owned, NUL-terminated).
void ReportBeginGrowing(ReportBuffer& out);

// Appends a NUL-terminated text; with a destination the text and its NUL are copied.
void ReportAppend(ReportBuffer& out, const char* text);
// Appends n bytes of text (no NUL among them).
void ReportAppendBytes(ReportBuffer& out, const char* text, int64_t n);

// Where the next n bytes and a NUL may be written, enlarging a growing buffer; null
// while only counting (or when enlarging failed). The caller writes there and adds what
// it wrote to out.length.
char* ReportReserve(ReportBuffer& out, int64_t n);

// Formats with printf rules into a local scratch area (255 bytes at most) and appends.
// Texts and whole numbers ("%s", "%d", "%lld" with a field width, "%%") are written by
// hand; other conversions go through vsnprintf.
void ReportAppendF(ReportBuffer& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The common sections.
void AppendReportHeader(ReportBuffer& out, const engine::JudgeContext& ctx);
void AppendRoleRateCriterion(ReportBuffer& out, const engine::JudgeContext& ctx);
void AppendRoleList(ReportBuffer& out, const engine::JudgeContext& ctx);

// The renderers append a whole report to out, just started with ReportBegin or
// ReportBeginGrowing, and return its length in bytes (out.length).

// Slogai report, or -1 when it would not fit in 32 bits (only a hand-filled context with
// far more plays than the dialog allows). Its table's size is counted from the
// thresholds; the rows are formatted only when there is a destination. Called after a
// successful BuildThresholdTable.
int RenderThresholdReport(ReportBuffer& out, const engine::JudgeContext& ctx);

// Slomaga report. Called after a successful BuildBetCycle.
int RenderSlomagaReport(ReportBuffer& out, const engine::JudgeContext& ctx);
// The procedures after a BIG (the credit dropped or kept) and the morning procedure, which
// follows the drop variant's sequence without dropping the credit.
enum class BigEndProcedure { kDropCredit, kKeepCredit, kMorning };
void AppendBigEndProcedure(ReportBuffer& out, const engine::JudgeContext& ctx, BigEndProcedure procedure);
void AppendSSProcedure(ReportBuffer& out, const engine::JudgeContext& ctx);
// Renders the groups of a 0-terminated play sequence as numbered steps and the repeat
// list "※以後は…" (no line end); advances stepNumber past the last step written.
void AppendStepSequence(ReportBuffer& out, const int32_t* sequence, int cycleIndex, int& stepNumber,
                        int maxLine);
// The same for a sequence whose codes before the closing 0 are known to be length.
void AppendStepSequence(ReportBuffer& out, const int32_t* sequence, int64_t length, int cycleIndex,
                        int& stepNumber, int maxLine);

// An owned NUL-terminated Shift-JIS report text; empty when none.
using ReportText = std::unique_ptr<char[]>;

// Renders the report of ctx.method once, into a growing buffer of its own. Returns the
// text, or empty when it would be empty or an allocation failed.
// Needs a successful ComputeJudge; ctx is only read, so one context may be rendered
// from several threads at once.
ReportText RenderReport(const engine::JudgeContext& ctx);

}  // namespace report
