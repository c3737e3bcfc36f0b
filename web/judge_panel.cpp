/*
 * Builds one JSON object of ready-made Japanese texts from a role's statistics and a tally of
 * plays. JudgePanelJson first settles on a tally that computes, then words the verdicts, the
 * designed rule and the remaining trials, and last writes them out as members. The small helpers
 * turn probabilities and counts into phrases, and nothing is kept between calls.
 */
#include "web/judge_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace web {

namespace {

// The format may use one or both values, and only with conversions for double, so callers cast
// their counts. Output beyond 159 bytes is cut.
std::string Format(const char* format, double a, double b = 0.0) {
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

std::string Percent(double p) { return Format("%.1f%%", 100.0 * p); }

// A JSON string of UTF-8 text.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string Chances(const char* setting, const stats::VerdictChances& c) {
  return std::string(setting) + "なら合格 " + Percent(c.pass) + "・不合格 " + Percent(c.fail);
}

// "5%" when both levels are one, else both named.
std::string Levels(const stats::StatsOptions& o) {
  if (o.alpha == o.beta) return Format("%.3g%%", 100.0 * o.alpha);
  return Format("低設定の合格%.3g%%・", 100.0 * o.alpha) + Format("高設定の不合格%.3g%%", 100.0 * o.beta);
}

std::string Errors(const char* rule, double failTarget, double passCompared) {
  return std::string(rule) + "の誤判定 高設定を不合格 " + Percent(failTarget) + "・低設定を合格 " +
         Percent(passCompared);
}

std::string Trials(double n) {
  // Rounds up, so 12.2 expected trials read as 13. An infinite or NaN n fails the comparison and
  // gets the fixed text.
  return n < 1e9 ? Format("約%.0f回", std::ceil(n)) : std::string("10億回以上");
}

}  // namespace

std::string PriorText(double prior) { return Format("%.3g%%", 100.0 * prior); }

std::string TallyCountText(stats::Tally t) {
  std::string count = Format("%.0f回中 ", static_cast<double>(t.trials)) + Format("%.0f回出現", static_cast<double>(t.hits));
  // Without trials there is no rate to divide out, so the percentage is left off.
  if (t.trials > 0) count += "（" + Percent(static_cast<double>(t.hits) / static_cast<double>(t.trials)) + "）";
  return count;
}

std::string JudgePanelJson(const stats::RoleStats& s, stats::Tally t) {
  stats::TallyFigures f;
  if (!stats::ComputeTally(s, t, f)) {
    // The tally itself is reset, not only its figures, because the count text and the trials still
    // missing are taken from t below.
    t = {};
    stats::ComputeTally(s, t, f);
  }
  const stats::SprtFigures& sprt = s.sprt;
  const std::string count = TallyCountText(t);

  const char* kind = stats::VerdictName(f.verdict);
  std::string verdict = f.verdict == stats::SprtVerdict::kPass   ? "合格：高設定と見てよい"
                        : f.verdict == stats::SprtVerdict::kFail ? "不合格：高設定ではない"
                                                                 : "継続：まだ決められない";
  std::string remaining = f.verdict != stats::SprtVerdict::kContinue
                              ? std::string("判定済み")
                              : "決まるまで 高設定なら" + Trials(f.remainingTrialsTarget) + "・低設定なら" +
                                    Trials(f.remainingTrialsCompared);
  std::string fixedRule;
  switch (f.fixedRule) {
    case stats::FixedRuleVerdict::kPass: fixedRule = "最低回数の判定：合格"; break;
    case stats::FixedRuleVerdict::kFail: fixedRule = "最低回数の判定：不合格"; break;
    case stats::FixedRuleVerdict::kBetween: fixedRule = "最低回数の判定：どちらでもない"; break;
    case stats::FixedRuleVerdict::kTooFew:
      // With a minimum of 100 and 30 trials played, 70 are still missing.
      fixedRule = Format("最低回数の判定：あと%.0f回", static_cast<double>(s.criterion.minTrials - t.trials));
      break;
  }
  const stats::DesignedRule& d = s.design;
  // errorsDesign stays empty when no rule was found, yet its member is still written.
  std::string design, errorsDesign;
  if (d.found) {
    design = "誤判定" + Levels(s.options) + "以下には " + Format("%.0f回中 ", static_cast<double>(d.trials)) +
             Format(d.passHigh ? "%.0f回以上で合格" : "%.0f回以下で合格", static_cast<double>(d.cut));
    errorsDesign = Errors("この判定", d.errorTarget, d.errorCompared);
  } else {
    design = "誤判定" + Levels(s.options) + "以下には100万回を超える試行が必要";
  }
  const char* bayesKind = stats::VerdictName(f.bayesVerdict);
  std::string bayes = f.bayesVerdict == stats::SprtVerdict::kPass   ? "事後確率の判定：合格（95%以上）"
                      : f.bayesVerdict == stats::SprtVerdict::kFail ? "事後確率の判定：不合格（5%以下）"
                                                                    : "事後確率の判定：継続";
  // Must follow the first wording of remaining, which it replaces: an undecided test at its trial
  // limit gets no estimate of further trials. A verdict already reached keeps its text.
  if (f.verdict == stats::SprtVerdict::kContinue && t.trials >= s.options.maxTrials) {
    remaining = Format("上限%.0f回に達しました（未決）", static_cast<double>(s.options.maxTrials));
  }
  // Bounds of -3 and 3 with a ratio of 1.5 give 4.5 / 6 = 0.75; a ratio past either bound stays at
  // that end. The bounds must differ.
  double bar = std::clamp((f.llr - sprt.lower) / (sprt.upper - sprt.lower), 0.0, 1.0);

  std::string json = "{";
  // The value goes in as raw JSON, so texts must pass through Quoted first. A size above 1 means a
  // member already follows the opening brace and a comma is due.
  auto member = [&json](const char* name, const std::string& value) {
    if (json.size() > 1) json += ',';
    json += Quoted(name) + ':' + value;
  };
  member("heading", Quoted(Format("判定の確かさ（最低%.0f回の試行で）", s.criterion.minTrials)));
  member("chancesTarget", Quoted(Chances("高設定", s.target)));
  member("chancesCompared", Quoted(Chances("低設定", s.compared)));
  member("errorsReport", Quoted(Errors("報告の判定", s.target.fail, s.compared.pass)));
  member("design", Quoted(design));
  member("errorsDesign", Quoted(errorsDesign));
  member("count", Quoted(count));
  member("verdict", Quoted(verdict));
  member("verdictKind", Quoted(kind));
  // Left unquoted, so the page receives a number and not a text.
  member("bar", Format("%.6f", bar));
  member("posterior",
         Quoted("高設定の確率 " + Percent(f.posteriorTarget) + "（事前確率 " + PriorText(s.options.prior) + "）"));
  member("bayes", Quoted(bayes));
  member("bayesKind", Quoted(bayesKind));
  member("remaining", Quoted(remaining));
  member("fixedRule", Quoted(fixedRule));
  return json + "}";
}

}  // namespace web
