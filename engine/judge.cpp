/*
 * Runs the calculation chosen by ctx.method and leaves its arrays in the context, emptying them
 * before each run and after a failed one, and also supplies the error texts and the pair of
 * subtract values to compare.
 */
#include "engine/judge.h"

#include "engine/allocate.h"

#include "platform/cp932.h"

namespace engine {

const char* ErrorMessage(int code) {
  switch (code) {
    case kErrorBadSubtract: return sj<"減算値が異常です。">;
    case kErrorReturnRate: return sj<"対応していない子役還元率です。">;
    case kErrorNoMemory: return sj<"メモリ不足により手順の作成を断念しました。">;
    case kErrorNoReset: return sj<"ノーリセット機の判別は不可能です。">;
    case kErrorVerifyMismatch: return sj<"検証で二通りの計算結果が一致しませんでした。">;
    default: return nullptr;
  }
}

IntArray AllocInts(int64_t n) {
  Allocations unlimited;
  return Allocate<int32_t>(unlimited, n);
}

int ComputeJudge(JudgeContext& ctx) {
  Allocations allocations;
  return ComputeJudge(ctx, allocations);
}

int ComputeJudge(JudgeContext& ctx, Allocations& allocations) {
  // Cleared first, so arrays from an earlier run with the other method cannot remain beside the
  // new ones.
  ctx.dropSeq.reset();
  ctx.keepSeq.reset();
  ctx.limitCycle.reset();
  ctx.thresholdTable.reset();
  ctx.shortcuts = {};
  int result = ctx.method != MethodSlogai ? BuildBetCycle(ctx, allocations)
                                          : BuildThresholdTable(ctx, allocations);
  if (result != 0) FreeResults(ctx);
  return result;
}

void FreeResults(JudgeContext& ctx) {
  ctx.dropSeq.reset();
  ctx.keepSeq.reset();
  ctx.limitCycle.reset();
  ctx.thresholdTable.reset();
}

bool PickSubtractValues(const JudgeContext& ctx, int& target, int& compared) {
  const int s = ctx.targetSetting;
  if (s == 0) {
    target = ctx.subtractValues[1];
    compared = ctx.subtractValues[0];
    return compared < target;
  }
  if (s < 2 || s > 6) return false;
  target = ctx.subtractValues[s - 1];
  // With values 10, 10, 12, 12 for settings 1 to 4 and s = 4, setting 3 is skipped as equal and
  // setting 2 gives compared = 10. The first different value decides, even when it is larger and
  // the result is false.
  for (int lower = s - 1; lower >= 1; --lower) {
    if (ctx.subtractValues[lower - 1] != target) {
      compared = ctx.subtractValues[lower - 1];
      return compared < target;
    }
  }
  return false;
}

}  // namespace engine
