// The Slomaga report: BIG-end procedures, SS procedure and morning procedure.
#include <cstdint>
#include <cstring>

#include "platform/cp932.h"
#include "report/plays.h"
#include "report/report.h"

namespace report {

namespace {

constexpr int32_t kNoSequence[] = {0};

// Entry c of a judge-play table; 0 (no play) outside the displays 0..50.
int32_t Entry(const int32_t (&table)[engine::kCreditDisplays], int64_t c) {
  return c >= 0 && c < engine::kCreditDisplays ? table[c] : 0;
}

// The codes before the closing 0 of a stored sequence: its prefix and one cycle.
int64_t SequenceLength(const int32_t* sequence, int64_t prefix, int64_t cycle) {
  return sequence[0] == 0 || prefix < 0 || cycle < 0 ? 0 : prefix + cycle;
}

// One line, or a piece of one, built in place and appended at once: whole numbers as
// "%*lld" writes them and texts, together at most Line::kRoom bytes.
class Line {
 public:
  static constexpr int kRoom = 160;
  Line& Int(long long v, int width = 0) {
    at_ = PutInteger(at_, v, width);
    return *this;
  }
  template <size_t N>
  Line& Text(const char (&text)[N]) {
    static_assert(N - 1 <= 40, "a piece of a line");
    std::memcpy(at_, text, N - 1);
    at_ += N - 1;
    return *this;
  }
  void AppendTo(ReportBuffer& out) { ReportAppendBytes(out, text_, at_ - text_); }

 private:
  char text_[kRoom];
  char* at_ = text_;
};

// Play by play: the coins to insert and bet, the credit displays that separate the
// two settings, and the displays whose judge play this is.
void AppendTestPlays(ReportBuffer& out, const engine::JudgeContext& ctx, bool drop) {
  if (ctx.testPlays == 0) return;
  PlayWalk walk;
  if (!StartPlayWalk(ctx, VariantProcedure(ctx, drop), walk)) return;

  const bool centred = ctx.testPlays < 0;
  int64_t count = centred ? -int64_t{ctx.testPlays} : int64_t{ctx.testPlays};
  if (count > kMaxTestPlays) count = kMaxTestPlays;
  int64_t first = 1;
  if (centred) {
    first = Entry(drop ? ctx.dropJudgePlay : ctx.keepJudgePlay, ctx.judgeCredit) - (count - 1) / 2;
    if (first < 1) first = 1;
  }
  if (first + count - 1 > kMaxListedPlay) first = kMaxListedPlay - count + 1;
  const int64_t last = first + count - 1;

  ReportAppend(out, sj<"●テストプレイ（">);
  if (centred) ReportAppend(out, sj<"判別開始P前後">);
  ReportAppendF(out, sj<"%lldプレイ分）\r\n">, static_cast<long long>(count));

  for (int64_t i = 1; i <= last; ++i) {
    const ProcedurePlay play = NextPlay(walk);
    if (i < first) continue;
    Line line;
    line.Int(play.play, 3).Text("P ").Int(play.med).Text("MED").Int(play.bet).Text("BET");
    if (!play.judged) line.AppendTo(out);
    if (play.judged) {
      line.Text(sj<" 判別CR=">).Int(play.judgeLow, 2);
      const bool upper = play.judgeHigh > play.judgeLow;
      if (upper) line.Text(sj<"～">).Int(play.judgeHigh, 2);
      line.AppendTo(out);
      bool marked = false;
      for (int d = 0; d < engine::kCreditDisplays; ++d) {
        if ((play.judgeStartFor >> d & 1) == 0) continue;
        if (!marked) {
          if (!upper) ReportAppend(out, "    ");
          ReportAppend(out, sj<" ←CR=">);
        } else {
          ReportAppend(out, ",");
        }
        Line().Int(d).AppendTo(out);
        marked = true;
      }
      if (marked) ReportAppend(out, sj<"の連続開始点">);
    }
    ReportAppend(out, "\r\n");
  }
}

}  // namespace

void AppendProcedureSteps(ReportBuffer& out, const engine::JudgeContext& ctx, BigEndProcedure procedure,
                          int32_t* stepOfIndex) {
  const bool morningMode = procedure == BigEndProcedure::kMorning;
  const bool drop = procedure != BigEndProcedure::kKeepCredit;
  const int32_t* sequence = drop ? ctx.dropSeq.get() : ctx.keepSeq.get();
  if (sequence == nullptr) sequence = kNoSequence;
  const int64_t prefix = drop ? ctx.dropSeqPrefix : ctx.keepSeqPrefix;
  const int64_t length = SequenceLength(sequence, prefix, drop ? ctx.dropSeqCycle : ctx.keepSeqCycle);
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
  if (stepOfIndex != nullptr) {
    for (int64_t k = 0; k < skip; ++k) stepOfIndex[k] = stepNumber - 1;
  }
  int64_t cycleIndex = prefix - skip;
  if (cycleIndex < 0) cycleIndex = 0;
  AppendStepSequence(out, sequence + skip, length - skip, static_cast<int>(cycleIndex), stepNumber, ctx.maxLine,
                     stepOfIndex != nullptr ? stepOfIndex + skip : nullptr);
  ReportAppend(out, sj<"を繰り返す\r\n">);
}

void AppendBigEndProcedure(ReportBuffer& out, const engine::JudgeContext& ctx, BigEndProcedure procedure) {
  const bool morningMode = procedure == BigEndProcedure::kMorning;
  const bool drop = procedure != BigEndProcedure::kKeepCredit;
  const auto& table = drop ? ctx.dropJudgePlay : ctx.keepJudgePlay;
  const int64_t j = ctx.judgeCredit;
  AppendProcedureSteps(out, ctx, procedure, nullptr);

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
  int64_t lo = j, hi = j;
  ListedDisplays(ctx, table, lo, hi);
  if (lo < hi) {
    ReportAppend(out, sj<"それ以外のCR表示の場合\r\n">);
    for (int64_t c = lo; c <= hi; ++c) {
      if (c != j) Line().Int(c, 2).Text(" : ").Int(Entry(table, c), 4).Text("P\r\n").AppendTo(out);
    }
  }
  AppendRoleRateCriterion(out, ctx);
  AppendRoleList(out, ctx);
  AppendTestPlays(out, ctx, drop);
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
