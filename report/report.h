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
  char* destination = nullptr;  // none during the measuring pass
};

// Starts a rendering into out: length 0, text written to destination (or only counted
// when null). Destination must have room for everything appended and its NUL.
void ReportBegin(ReportBuffer& out, char* destination);

// Appends a NUL-terminated text; with a destination the text and its NUL are copied.
void ReportAppend(ReportBuffer& out, const char* text);

// Formats with printf rules into a local scratch area (255 bytes at most) and appends.
void ReportAppendF(ReportBuffer& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The common sections.
void AppendReportHeader(ReportBuffer& out, const engine::JudgeContext& ctx);
void AppendRoleRateCriterion(ReportBuffer& out, const engine::JudgeContext& ctx);
void AppendRoleList(ReportBuffer& out, const engine::JudgeContext& ctx);

// The renderers append a whole report to out, just started with ReportBegin, and
// return its length in bytes (out.length).

// Slogai report, or -1 when it would not fit in 32 bits (only a hand-filled context with
// far more plays than the dialog allows). Its table is formatted in the writing pass
// only; the measuring pass counts it from the thresholds. Called after a successful
// BuildThresholdTable.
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

// An owned NUL-terminated Shift-JIS report text; empty when none.
using ReportText = std::unique_ptr<char[]>;

// Measures and writes the report of ctx.method in two passes, with an accumulator of
// its own. Returns the text, or empty when it would be empty or its allocation failed.
// Needs a successful ComputeJudge; ctx is only read, so one context may be rendered
// from several threads at once.
ReportText RenderReport(const engine::JudgeContext& ctx);

}  // namespace report
