/*
 * Turns the settings, and the chosen preset entry when presets are on, into a finished report with
 * a one-line summary or an error message. GenerateReport drives it: FillJudgeContext writes the
 * inputs into a JudgeContext, ComputeJudgeForSettings runs the engine on it, then the report and
 * SummaryLine read the results from that same context. Those results stay allocated until
 * engine::FreeResults, so both texts must be built before that call.
 */
#include "report/generate.h"

#include <cstdio>
#include <cstring>

#include "platform/cp932.h"
#include "platform/sjis.h"

namespace report {

bool FillJudgeContext(const settings::Settings& s, const PresetSelection& selection,
                      engine::JudgeContext& ctx) {
  ctx.method = s.bSlogai ? engine::MethodSlogai : engine::MethodSlomaga;
  ctx.addValue = s.uAdd;
  // Zeroing first matters because manual input supplies just two values; a preset later overwrites
  // all six.
  for (int32_t& v : ctx.subtractValues) v = 0;
  ctx.subtractValues[0] = s.uLow;
  ctx.subtractValues[1] = s.uHigh;
  ctx.targetSetting = 0;
  ctx.noReset = s.bNoReset;
  ctx.judgeCredit = s.uCR;
  ctx.maxBetPlays = s.bFixedMB ? s.uMaxBet : -1;
  ctx.maxPlays = s.uMax;
  ctx.title[0] = '\0';
  ctx.roleNames[0] = '\0';
  for (int k = 0; k < 6; ++k) ctx.roleRateA[k] = ctx.roleRateB[k] = 0.0;
  ctx.dropOnly = s.bResetOO;
  ctx.resetSS = s.bResetSS;
  ctx.morning = s.bMorning;
  ctx.creditRange = s.uRange;
  ctx.testPlays = s.nTestPlay;
  ctx.maxLine = s.uMaxLine;
  ctx.evenOnly = s.bEven;
  ctx.rangeDisplay = s.bScope;
  if (!s.bPreset) return true;

  // ctx already holds the manual inputs at this point, so after false it is partly filled and must
  // not be computed.
  if (selection.choice == nullptr || selection.choice->machine == nullptr) return false;
  const presets::PresetMachine& m = *selection.choice->machine;
  // The machine's own values win over bNoReset, uAdd, uLow and uHigh from the settings.
  ctx.noReset = m.noReset;
  ctx.addValue = m.addValue;
  for (int k = 0; k < 6; ++k) {
    ctx.subtractValues[k] = m.subtractValues[k];
    ctx.roleRateA[k] = m.roleRateA[k];
    ctx.roleRateB[k] = m.roleRateB[k];
  }
  ctx.targetSetting = selection.choice->setting;
  std::memcpy(ctx.roleNames, m.roleNames, sizeof ctx.roleNames);
  ctx.roleNames[sizeof ctx.roleNames - 1] = '\0';
  // The title is the entry text followed by "判別". Entry texts are far shorter than
  // the title; a longer one is cut at a whole character so the suffix always fits.
  constexpr auto& kSuffix = sj<"判別">;
  const char* text = selection.text != nullptr ? selection.text : "";
  // sizeof kSuffix counts the closing NUL, so room leaves space for it and the last memcpy also
  // terminates the title.
  const size_t room = sizeof ctx.title - sizeof kSuffix;
  size_t n = platform::SjisCutLength(text, strnlen(text, 255), room);
  std::memcpy(ctx.title, text, n);
  std::memcpy(ctx.title + n, kSuffix, sizeof kSuffix);
  return true;
}

int ComputeJudgeForSettings(const settings::Settings& s, const PresetSelection& selection,
                            engine::JudgeContext& ctx) {
  // A preset with nothing selected is reported as a bad subtract value, without reaching the
  // engine.
  if (!FillJudgeContext(s, selection, ctx)) return engine::kErrorBadSubtract;
  int code = engine::ComputeJudge(ctx);
  // Only a failure is renamed: a Slogai computation that succeeds keeps code 0 even with noReset
  // set.
  if (code != 0 && ctx.method == engine::MethodSlogai && ctx.noReset) code = engine::kErrorNoReset;
  return code;
}

std::string SummaryLine(const engine::JudgeContext& ctx) {
  char line[96];
  if (ctx.method == engine::MethodSlomaga) {
    if (ctx.noReset) return sj<"SS判別（リミットCRの移行ペースを見る）">;
    const int32_t j = ctx.judgeCredit;
    // A judge CR outside the table's displays gives play 0 instead of an out-of-bounds read.
    const int32_t play = j >= 0 && j < engine::kCreditDisplays ? ctx.dropJudgePlay[j] : 0;
    std::snprintf(line, sizeof line, sj<"判別P %dP目・CR%d">, play, j);
    return line;
  }
  // The first row of the table, as RenderThresholdReport lists it: for P plays made, the
  // payouts C, C + step, ... below T, thresholds raised to even with the even-only rule.
  const int64_t step = ctx.evenOnly ? 2 : 1;
  // Each play count owns two neighbouring entries, T then C. A null table skips the loop and ends
  // at the no-row text.
  for (int32_t p = 0; ctx.thresholdTable && p < ctx.maxPlays; ++p) {
    int64_t t = ctx.thresholdTable[2 * p], c = ctx.thresholdTable[2 * p + 1];
    if (ctx.evenOnly) t += t & 1, c += c & 1;
    if (c >= t) continue;
    // The last payout below t reachable from c in whole steps. With c = 40 and t = 44, step 1
    // gives 43, while step 2 gives 40 + 3 / 2 * 2 = 42.
    const int64_t last = c + (t - 1 - c) / step * step;
    if (last > c) {
      std::snprintf(line, sizeof line, sj<"判別表 %dP : OUT %lld-%lld">, p, static_cast<long long>(c),
                    static_cast<long long>(last));
    } else {
      std::snprintf(line, sizeof line, sj<"判別表 %dP : OUT %lld">, p, static_cast<long long>(c));
    }
    return line;
  }
  return sj<"判別表に行がありません">;
}

Generation GenerateReport(const settings::Settings& s, const PresetSelection& selection) {
  Generation out;
  engine::JudgeContext ctx;
  if ((out.code = ComputeJudgeForSettings(s, selection, ctx)) == 0) {
    out.text = RenderReport(ctx);
    if (out.text) out.summary = SummaryLine(ctx);
    engine::FreeResults(ctx);
  }
  if (!out.text) {
    // Code 0 without a text means rendering failed after a good computation, so the out-of-memory
    // message is used while out.code stays 0.
    const char* message = engine::ErrorMessage(out.code != 0 ? out.code : engine::kErrorNoMemory);
    out.message = message != nullptr ? message : "";
  }
  return out;
}

}  // namespace report
