// The Slomaga report: BIG-end procedures, SS procedure and morning procedure.
#include <cstdint>

#include "platform/cp932.h"
#include "report/report.h"

namespace report {

namespace {

// A test-play listing holds at most this many plays, and no play beyond kMaxListedPlay
// is listed: nTestPlay comes unchecked from the INI file, and these bounds keep the
// listing interactive (well under a megabyte) and every product of the threshold
// formula far inside 64 bits, its results inside 32 bits for the supported inputs.
constexpr int64_t kMaxTestPlays = 10000;
constexpr int64_t kMaxListedPlay = 10000000;

constexpr int32_t kNoSequence[] = {0};

// Entry c of a judge-play table; 0 (no play) outside the displays 0..50.
int32_t Entry(const int32_t (&table)[engine::kCreditDisplays], int64_t c) {
  return c >= 0 && c < engine::kCreditDisplays ? table[c] : 0;
}

// The codes before the closing 0 of a stored sequence: its prefix and one cycle.
int64_t SequenceLength(const int32_t* sequence, int64_t prefix, int64_t cycle) {
  return sequence[0] == 0 || prefix < 0 || cycle < 0 ? 0 : prefix + cycle;
}

// Reads a play sequence endlessly: after its last code, on at the prefix.
class EndlessReader {
 public:
  EndlessReader(const int32_t* sequence, int64_t length, int64_t prefix)
      : sequence_(sequence), length_(length), restart_(prefix >= 0 && prefix < length ? prefix : 0) {}
  int32_t Next() {
    if (index_ >= length_) index_ = restart_;
    return sequence_[index_++];
  }

 private:
  const int32_t* sequence_;
  int64_t length_;
  int64_t restart_;
  int64_t index_ = 0;
};

// Play by play: the coins to insert and bet, the credit displays that separate the
// two settings, and the displays whose judge play this is.
void AppendTestPlays(ReportBuffer& out, const engine::JudgeContext& ctx, const int32_t* sequence,
                     int64_t length, int64_t prefix, const int32_t (&table)[engine::kCreditDisplays],
                     int64_t startCredit) {
  if (ctx.testPlays == 0 || length == 0 || ctx.addValue <= 0) return;
  int target = 0, compared = 0;
  if (!engine::PickSubtractValues(ctx, target, compared)) return;

  const bool centred = ctx.testPlays < 0;
  int64_t count = centred ? -int64_t{ctx.testPlays} : int64_t{ctx.testPlays};
  if (count > kMaxTestPlays) count = kMaxTestPlays;
  int64_t first = 1;
  if (centred) {
    first = Entry(table, ctx.judgeCredit) - (count - 1) / 2;
    if (first < 1) first = 1;
  }
  if (first + count - 1 > kMaxListedPlay) first = kMaxListedPlay - count + 1;
  const int64_t last = first + count - 1;

  ReportAppend(out, sj<"●テストプレイ（">);
  if (centred) ReportAppend(out, sj<"判別開始P前後">);
  ReportAppendF(out, sj<"%lldプレイ分）\r\n">, static_cast<long long>(count));

  const int64_t a = ctx.addValue;
  EndlessReader reader(sequence, length, prefix);
  int64_t credit = startCredit;
  for (int64_t i = 1; i <= last; ++i) {
    const int32_t k = reader.Next();
    credit -= k;
    if (i < first) continue;
    ReportAppendF(out, "%3lldP %dMED%dBET", static_cast<long long>(i), 3 - k, k);
    const int64_t t = (a + 3 * i * target - 1) / a;
    const int64_t c = (a + 3 * i * compared - 1) / a;
    if (c < t) {
      ReportAppendF(out, sj<" 判別CR=%2lld">, static_cast<long long>(credit + c));
      const bool upper = t - 1 > c;
      if (upper) ReportAppendF(out, sj<"～%2lld">, static_cast<long long>(credit + t - 1));
      bool marked = false;
      for (int d = 0; d < engine::kCreditDisplays; ++d) {
        if (table[d] != i) continue;
        if (!marked) {
          if (!upper) ReportAppend(out, "    ");
          ReportAppend(out, sj<" ←CR=">);
        } else {
          ReportAppend(out, ",");
        }
        ReportAppendF(out, "%d", d);
        marked = true;
      }
      if (marked) ReportAppend(out, sj<"の連続開始点">);
    }
    ReportAppend(out, "\r\n");
  }
}

}  // namespace

void AppendBigEndProcedure(ReportBuffer& out, const engine::JudgeContext& ctx, BigEndProcedure procedure) {
  const bool morningMode = procedure == BigEndProcedure::kMorning;
  const bool drop = procedure != BigEndProcedure::kKeepCredit;
  const int32_t* sequence = drop ? ctx.dropSeq.get() : ctx.keepSeq.get();
  if (sequence == nullptr) sequence = kNoSequence;
  const int64_t prefix = drop ? ctx.dropSeqPrefix : ctx.keepSeqPrefix;
  const int64_t length = SequenceLength(sequence, prefix, drop ? ctx.dropSeqCycle : ctx.keepSeqCycle);
  const auto& table = drop ? ctx.dropJudgePlay : ctx.keepJudgePlay;
  const int64_t j = ctx.judgeCredit;
  int stepNumber = 1;

  if (morningMode) {
    ReportAppend(out, sj<"\r\n[朝一設定変更判別手順]\r\n">);
  } else {
    ReportAppend(out, sj<"\r\n[BIG終了後設定判別手順">);
    if (!ctx.dropOnly) ReportAppend(out, drop ? sj<"（クレジットを落とす場合）"> : sj<"（クレジットを落とさない場合）">);
    ReportAppend(out, "]\r\n");
  }
  ReportAppend(out, sj<"●手順\r\n">);

  // The fixed first steps cover the plays before the step lines.
  int64_t skip = 0;
  if (drop) {
    const int64_t k0 = sequence[0];
    if (!morningMode) ReportAppendF(out, sj<"%2d.BIG終了後にCRを落とす\r\n">, stepNumber++);
    ReportAppendF(out, sj<"%2d.コインを%lld枚投入（CRは%lld）\r\n">, stepNumber++, static_cast<long long>(j + 3 - k0),
                  static_cast<long long>(j - k0));
    ReportAppendF(out, sj<"%2d.そのまま1P消化\r\n">, stepNumber++);
    skip = 1;
  } else if (ctx.betButtonPlays > 0) {
    ReportAppendF(out, sj<"%2d.BIG終了後にBETボタンで%dP消化\r\n">, stepNumber++, ctx.betButtonPlays);
    skip = ctx.betButtonPlays;
  }
  if (skip > length) skip = length;
  int64_t cycleIndex = prefix - skip;
  if (cycleIndex < 0) cycleIndex = 0;
  AppendStepSequence(out, sequence + skip, length - skip, static_cast<int>(cycleIndex), stepNumber, ctx.maxLine);
  ReportAppend(out, sj<"を繰り返す\r\n">);

  if (morningMode) {
    ReportAppend(out, sj<"●リミットCR\r\n">);
    ReportAppendF(out, sj<"%d付近なら設定変更の可能性大\r\n">, ctx.judgeCredit);
    ReportAppend(out, sj<"※クロスカウンターを仕込んでおくと効果的\r\n">);
    AppendRoleList(out, ctx);
    return;
  }

  ReportAppend(out, sj<"●判別P\r\n">);
  ReportAppendF(out, sj<"%dP目以降でCR表示が%dの時\r\n">, Entry(table, j), ctx.judgeCredit);
  ReportAppend(out, sj<"※3枚掛け完了時のCR表示\r\n">);

  // The other displays within creditRange of J, trimmed to ends that hold a play.
  int64_t lo = j - ctx.creditRange;
  int64_t hi = j + ctx.creditRange;
  if (lo < 0) lo = 0;
  if (hi > engine::kCreditDisplays - 1) hi = engine::kCreditDisplays - 1;
  while (lo < hi && lo < j && Entry(table, lo) == 0) ++lo;
  while (lo < hi && hi > j && Entry(table, hi) == 0) --hi;
  if (lo < hi) {
    ReportAppend(out, sj<"それ以外のCR表示の場合\r\n">);
    for (int64_t c = lo; c <= hi; ++c) {
      if (c != j) ReportAppendF(out, "%2d : %4dP\r\n", static_cast<int>(c), Entry(table, c));
    }
  }
  AppendRoleRateCriterion(out, ctx);
  AppendRoleList(out, ctx);
  AppendTestPlays(out, ctx, sequence, length, prefix, table, drop ? j : 50);
}

int RenderSlomagaReport(ReportBuffer& out, const engine::JudgeContext& ctx) {
  AppendReportHeader(out, ctx);
  if (ctx.noReset) {
    // No reset, so no BIG-end procedure: only the limit CR can be watched.
    AppendSSProcedure(out, ctx);
  } else {
    AppendBigEndProcedure(out, ctx, BigEndProcedure::kDropCredit);
    if (!ctx.dropOnly) AppendBigEndProcedure(out, ctx, BigEndProcedure::kKeepCredit);
    if (ctx.resetSS) AppendSSProcedure(out, ctx);
  }
  if (ctx.morning) AppendBigEndProcedure(out, ctx, BigEndProcedure::kMorning);
  return out.length;
}

}  // namespace report
