#include "engine/judge.h"

#include <new>

#include "platform/cp932.h"

namespace engine {

const char* ErrorMessage(int code) {
  switch (code) {
    case ErrorBadSubtract: return sj<"減算値が異常です。">;
    case ErrorReturnRate: return sj<"対応していない子役還元率です。">;
    case ErrorNoMemory: return sj<"メモリ不足により手順の作成を断念しました。">;
    case ErrorNoReset: return sj<"ノーリセット機の判別は不可能です。">;
    default: return nullptr;
  }
}

IntArray AllocInts(int64_t n) {
  if (n < 0 || n > (int64_t{1} << 28)) return nullptr;
  return IntArray(new (std::nothrow) int32_t[static_cast<size_t>(n)]());
}

int ComputeJudge(JudgeContext& ctx) {
  ctx.dropSeq.reset();
  ctx.keepSeq.reset();
  ctx.limitCycle.reset();
  ctx.thresholdTable.reset();
  int result = ctx.method != MethodSlogai ? BuildBetCycle(ctx) : BuildThresholdTable(ctx);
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
  for (int lower = s - 1; lower >= 1; --lower) {
    if (ctx.subtractValues[lower - 1] != target) {
      compared = ctx.subtractValues[lower - 1];
      return compared < target;
    }
  }
  return false;
}

}  // namespace engine
