/*
 * Replays the play sequences of a computed Slomaga context one play at a time, giving each play
 * its coins and the credit displays that tell the settings apart. BigEndProcedures selects the
 * variants, StartPlayWalk checks one and sets its starting credit, and each NextPlay call advances
 * the state kept in the walk. The resulting play can then be read against a display or written as
 * JSON. Procedures point into the context, so its results must outlive the walk.
 */
#include "report/plays.h"

namespace report {

ProcedureSequence VariantProcedure(const engine::JudgeContext& ctx, bool drop) {
  ProcedureSequence p;
  p.drop = drop;
  p.sequence = drop ? ctx.dropSeq.get() : ctx.keepSeq.get();
  if (p.sequence != nullptr) {
    while (p.sequence[p.length] != 0) ++p.length;
  }
  p.prefix = drop ? ctx.dropSeqPrefix : ctx.keepSeqPrefix;
  p.judgePlay = drop ? ctx.dropJudgePlay : ctx.keepJudgePlay;
  p.startCredit = drop ? ctx.judgeCredit : engine::kCreditDisplays - 1;
  return p;
}

int BigEndProcedures(const engine::JudgeContext& ctx, ProcedureSequence (&out)[kMaxBigEndProcedures]) {
  if (ctx.method != engine::MethodSlomaga || ctx.noReset) return 0;
  int count = 0;
  for (int drop = 1; drop >= 0; --drop) {
    if (!drop && ctx.dropOnly) break;
    ProcedureSequence p = VariantProcedure(ctx, drop != 0);
    // One missing sequence makes the count 0, even if the drop variant is already in out, so
    // callers go by the count and not by what out holds.
    if (p.sequence == nullptr) return 0;
    out[count++] = p;
  }
  return count;
}

bool StartPlayWalk(const engine::JudgeContext& ctx, const ProcedureSequence& procedure, PlayWalk& walk) {
  int target = 0, compared = 0;
  if (procedure.sequence == nullptr || procedure.length == 0 || ctx.addValue <= 0) return false;
  if (!engine::PickSubtractValues(ctx, target, compared)) return false;
  walk = PlayWalk{};
  walk.procedure = procedure;
  // An unusable prefix becomes 0, so the wrap in NextPlay lands on a valid code; length is known
  // to be above 0 here.
  if (walk.procedure.prefix < 0 || walk.procedure.prefix >= walk.procedure.length) walk.procedure.prefix = 0;
  walk.addValue = ctx.addValue;
  walk.target = target;
  walk.compared = compared;
  walk.credit = procedure.startCredit;
  return true;
}

ProcedurePlay NextPlay(PlayWalk& walk) {
  const ProcedureSequence& p = walk.procedure;
  // After the last code the reading goes on at prefix: length 5 and prefix 2 give the indices 0 1
  // 2 3 4 2 3 4 and so on.
  if (walk.index >= p.length) walk.index = p.prefix;
  ProcedurePlay play;
  play.sequenceIndex = walk.index;
  const int32_t k = p.sequence[walk.index++];
  walk.credit -= k;
  play.play = ++walk.played;
  play.med = 3 - k;
  play.bet = k;
  // The payout thresholds of this play under either subtract value; a display between
  // them, read when the bet is complete, tells the two settings apart.
  const int64_t a = walk.addValue, i = play.play;
  // Adding a - 1 before dividing rounds up. With a 5, play 1, target 7 and compared 5, t is 25 / 5
  // = 5 and c is 19 / 5 = 3; at credit 40 the judge range is then 43 to 44.
  const int64_t t = (a + 3 * i * walk.target - 1) / a;
  const int64_t c = (a + 3 * i * walk.compared - 1) / a;
  if (c < t) {
    play.judged = true;
    play.judgeLow = walk.credit + c;
    play.judgeHigh = walk.credit + t - 1;
    for (int d = 0; d < engine::kCreditDisplays; ++d) {
      // Several displays may share one judge play, so each has its own bit. The shift needs the
      // 64-bit 1 because displays run up to 50.
      if (p.judgePlay[d] == i) play.judgeStartFor |= uint64_t{1} << d;
    }
  }
  return play;
}

// The window is clamped to the table first, then each end moves inward past displays without a
// judge play, stopping at J even if J has none. Empty displays between two filled ones stay
// inside.
void ListedDisplays(const engine::JudgeContext& ctx, const int32_t* judgePlay, int64_t& lo, int64_t& hi) {
  const int64_t j = ctx.judgeCredit;
  auto entry = [judgePlay](int64_t c) { return c >= 0 && c < engine::kCreditDisplays ? judgePlay[c] : 0; };
  lo = j - ctx.creditRange;
  hi = j + ctx.creditRange;
  if (lo < 0) lo = 0;
  if (hi > engine::kCreditDisplays - 1) hi = engine::kCreditDisplays - 1;
  while (lo < hi && lo < j && entry(lo) == 0) ++lo;
  while (lo < hi && hi > j && entry(hi) == 0) --hi;
}

Reading JudgeReading(const ProcedureSequence& procedure, const ProcedurePlay& play, int64_t display) {
  Reading r;
  if (display < 0 || display >= engine::kCreditDisplays) return r;
  if (play.judged && display >= play.judgeLow && display <= play.judgeHigh) r.verdict = Verdict::kJudge;
  const int64_t from = procedure.judgePlay[display];
  // Set independently of the verdict: a play can already be a judge play for this display before
  // the display's own judge play is reached.
  if (from > play.play) r.fromPlay = from;
  return r;
}

void AppendPlayJson(bool drop, const ProcedurePlay& play, std::string& out) {
  // Appended piece by piece: GCC 12 warns falsely on chains of std::string operator+.
  out += drop ? "{\"procedure\":\"drop\",\"play\":" : "{\"procedure\":\"keep\",\"play\":";
  out += std::to_string(play.play);
  out += ",\"med\":";
  out += std::to_string(play.med);
  out += ",\"bet\":";
  out += std::to_string(play.bet);
  out += ",\"judgeCr\":";
  if (play.judged) {
    out += '[';
    out += std::to_string(play.judgeLow);
    out += ',';
    out += std::to_string(play.judgeHigh);
    out += ']';
  } else {
    out += "null";
  }
  out += ",\"judgeStartFor\":[";
  bool first = true;
  for (int d = 0; d < engine::kCreditDisplays; ++d) {
    if ((play.judgeStartFor >> d & 1) == 0) continue;
    if (!first) out += ',';
    out += std::to_string(d);
    first = false;
  }
  out += "]}";
}

}  // namespace report
