// The record of one discrimination and the engine's entry points.
#pragma once

#include <cstdint>
#include <memory>

namespace engine {

enum Method : int32_t {
  MethodSlogai = 0,   // payout-threshold table ("スロガイ式")
  MethodSlomaga = 1,  // credit-drift bet sequences ("スロマガ式")
};

// Error codes; 0 is success.
enum ErrorCode : int {
  kErrorBadSubtract = -1,
  kErrorReturnRate = -2,
  kErrorNoMemory = -3,
  kErrorNoReset = -4,  // set by the generation step, never by the engine
  // Internal: the verification mode (engine/slomaga.h, CandidateMode::kVerify, used by
  // reelbo_sweep --verify and the tests) found the fast and the plain construction
  // giving different results. The program's own computation never returns it.
  kErrorVerifyMismatch = -5,
};

// The fixed Shift-JIS message of an error code (-1..-5), or nullptr for any other code.
const char* ErrorMessage(int code);

constexpr int kTextSize = 256;
constexpr int kCreditDisplays = 51;  // credit displays 0..50

// An owned array of play codes or thresholds; empty means absent.
using IntArray = std::unique_ptr<int32_t[]>;

// The allocations of one computation. Every array the engine allocates comes through one
// function (engine/allocate.h) that counts it here; with failAfter at 0 or above, that
// many succeed and every later one fails as if memory were exhausted, so a test can make
// each allocation fail in turn. The record belongs to the caller, so computations on
// other threads are not affected.
struct Allocations {
  int64_t failAfter = -1;  // -1: no limit
  int64_t made = 0;        // allocations asked for so far, failed ones included
};

// Allocates n zeroed entries through that function, without a limit; empty on failure.
// For callers that fill a result array themselves.
IntArray AllocInts(int64_t n);

// How often the Slomaga computation took each of its shortcuts, summed over both
// variants: what a test reads to see that a shortcut is still taken. Each count is the
// computation's own, in its context; ComputeJudge starts them at 0.
struct ShortcutCounts {
  int64_t shiftedPoints = 0;    // judge points moved from the previous offset's (ShiftJudgePoint)
  int64_t sameCandidates = 0;   // candidates taken whole from the previous offset's
  int64_t boundedSearches = 0;  // searches started at the lower bound of the twos
  int64_t steppedSearches = 0;  // searches that found the least twos by stepping
};

struct JudgeContext {
  // Inputs, filled by the generation step.
  int32_t method = MethodSlomaga;
  int32_t addValue = 0;
  int32_t subtractValues[6] = {};  // preset: settings 1..6; manual: [0] compared, [1] target
  int32_t targetSetting = 0;       // 0 manual input, 2..6 preset setting
  int32_t noReset = 0;
  int32_t judgeCredit = 0;         // 0..50
  int32_t maxBetPlays = -1;        // -1 when MAX-BET is not fixed
  int32_t maxPlays = 0;
  char title[kTextSize] = {};
  char roleNames[kTextSize] = {};
  double roleRateA[6] = {};  // failing side, per target setting
  double roleRateB[6] = {};  // passing side, per target setting
  int32_t dropOnly = 0;
  int32_t resetSS = 0;
  int32_t morning = 0;
  int32_t creditRange = 0;
  int32_t testPlays = 0;
  int32_t maxLine = 0;
  int32_t evenOnly = 0;
  int32_t rangeDisplay = 0;

  // Results of the Slomaga method.
  IntArray dropSeq;
  int32_t dropSeqPrefix = 0;
  int32_t dropSeqCycle = 0;
  int32_t dropJudgePlay[kCreditDisplays] = {};
  IntArray keepSeq;
  int32_t keepSeqPrefix = 0;
  int32_t keepSeqCycle = 0;
  int32_t keepJudgePlay[kCreditDisplays] = {};
  int32_t betButtonPlays = 0;
  IntArray limitCycle;
  int32_t limitCycleLen = 0;
  int32_t limitCyclePlays = 0;
  ShortcutCounts shortcuts;
  // Result of the Slogai method: pairs (target, compared) for plays 1..maxPlays.
  IntArray thresholdTable;
};

// Computes the results of ctx.method. Returns 0, kErrorBadSubtract, kErrorReturnRate or
// kErrorNoMemory; after a failure no result array is left allocated.
int ComputeJudge(JudgeContext& ctx);
// The same, with its allocations counted in allocations.
int ComputeJudge(JudgeContext& ctx, Allocations& allocations);

// Releases every result array that is present and marks it absent.
void FreeResults(JudgeContext& ctx);

// Picks the target and the compared subtract value; true when compared < target.
// Manual input (targetSetting 0) always assigns both. A preset compares the chosen
// setting with the nearest lower setting of a different value; when none exists, or
// targetSetting is not 0 or 2..6, returns false (only target assigned, or neither).
bool PickSubtractValues(const JudgeContext& ctx, int& target, int& compared);

// Slogai: fills thresholdTable. Returns 0, kErrorBadSubtract or kErrorNoMemory.
int BuildThresholdTable(JudgeContext& ctx, Allocations& allocations);

// Slomaga: validates, derives the bet cycle and builds both variants.
// Returns 0, kErrorBadSubtract, kErrorReturnRate or kErrorNoMemory.
int BuildBetCycle(JudgeContext& ctx, Allocations& allocations);

}  // namespace engine
