// The report text builder and every renderer of both methods.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/judge.h"

namespace report {

// The process-wide accumulator all renderers append to. One rendering at a time.
struct ReportBuffer {
  int32_t length = 0;           // bytes appended since the last ReportBegin
  char* destination = nullptr;  // none during the measuring pass
};

extern ReportBuffer gReport;

// Starts a rendering: length 0, text written to destination (or only counted when null).
void ReportBegin(char* destination);

// Appends a NUL-terminated text; with a destination the text and its NUL are copied.
void ReportAppend(const char* text);

// Formats with printf rules into a local scratch area (255 bytes at most) and appends.
void ReportAppendF(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The common sections.
void AppendReportHeader(const engine::JudgeContext& ctx);
void AppendRoleRateCriterion(const engine::JudgeContext& ctx);
void AppendRoleList(const engine::JudgeContext& ctx);

// Slogai report; returns its length in bytes, or -1 when it would not fit in 32 bits
// (only a hand-filled context with far more plays than the dialog allows). Its table
// is formatted in the writing pass only; the measuring pass counts it from the
// thresholds. Called after a successful BuildThresholdTable.
int RenderThresholdReport(char* destination, const engine::JudgeContext& ctx);

// Slomaga report; returns its length in bytes. Called after a successful BuildBetCycle.
int RenderSlomagaReport(char* destination, const engine::JudgeContext& ctx);
void AppendBigEndProcedure(const engine::JudgeContext& ctx, int morningMode, int dropCredit);
void AppendSSProcedure(const engine::JudgeContext& ctx);
// Renders the groups of a 0-terminated play sequence as numbered steps and the repeat
// list "※以後は…" (no line end); advances stepNumber past the last step written.
void AppendStepSequence(const int32_t* sequence, int cycleIndex, int& stepNumber, int maxLine);

// An owned NUL-terminated Shift-JIS report text; empty when none.
using ReportText = std::unique_ptr<char[]>;

// Measures and writes the report of ctx.method in two passes. Returns the text, or
// empty when it would be empty or its allocation failed. Needs a successful ComputeJudge.
ReportText RenderReport(const engine::JudgeContext& ctx);

}  // namespace report
