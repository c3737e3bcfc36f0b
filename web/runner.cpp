/*
 * Turns the procedures computed for the current settings into plays walked in advance, and answers
 * questions about them as JSON text. OpenRunner must succeed first: it fills the runner's context,
 * then for each procedure stores its plays, judge-play bounds and rendered step lines. The three
 * JSON functions afterwards only read that runner, so they can be called in any order and
 * repeatedly. Procedures and plays are addressed by number, and a number out of range gives the
 * text "null". No reading is kept here; the caller passes the previous one in.
 */
#include "web/runner.h"

#include <algorithm>
#include <memory>

#include "platform/cp932.h"
#include "platform/text.h"
#include "report/report.h"

namespace web {

namespace {

// The section's step part as UTF-8 lines, and the step of each play of the sequence.
void RenderSteps(const engine::JudgeContext& ctx, bool drop, RunnerProcedure& r) {
  // Sized before rendering because the second pass below is handed this array to fill; r.procedure
  // must therefore be set by the caller first.
  r.stepOfIndex.assign(static_cast<size_t>(r.procedure.length), 0);
  report::ReportBuffer out;
  // The first pass has no buffer and only yields out.length. The second must append the same
  // section with the same arguments, or the text would not match the space allocated from that
  // length plus one for the terminator.
  report::ReportBegin(out, nullptr);
  report::AppendProcedureSteps(out, ctx, drop ? report::BigEndProcedure::kDropCredit : report::BigEndProcedure::kKeepCredit, nullptr);
  auto text = std::make_unique<char[]>(static_cast<size_t>(out.length) + 1);
  report::ReportBegin(out, text.get());
  report::AppendProcedureSteps(out, ctx, drop ? report::BigEndProcedure::kDropCredit : report::BigEndProcedure::kKeepCredit, r.stepOfIndex.data());
  const std::string utf8 = platform::Cp932ToUtf8(text.get());
  size_t at = 0;
  while (at < utf8.size()) {
    // Splits at CR LF. With "a\r\nb" the pieces are "a" and "b"; a final line end adds no empty
    // piece, since at then reaches the size and the loop stops.
    size_t end = utf8.find("\r\n", at);
    if (end == std::string::npos) end = utf8.size();
    r.lines.push_back(utf8.substr(at, end - at));
    at = end + 2;
  }
  if (!r.lines.empty() && r.lines.front().empty()) r.lines.erase(r.lines.begin());  // the leading empty line
}

// Makes a JSON string literal. Control characters are dropped, not escaped. The loop variable is
// unsigned so that UTF-8 bytes from 0x80 up are not negative and dropped with them.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    if (c < 0x20) continue;
    out += static_cast<char>(c);
  }
  return out + "\"";
}

// What the player does for one play; the order of the tests matters. The drop variant's first play
// is told in coins: with J = 10 and a bet of 3, 10 coins go in and the CR is 7.
std::string Action(const Runner& runner, const RunnerProcedure& r, const report::ProcedurePlay& play) {
  if (r.procedure.drop && play.play == 1) {
    const int64_t j = runner.ctx.judgeCredit;
    return "コイン" + std::to_string(j + 3 - play.bet) + "枚投入（CRは" + std::to_string(j - play.bet) + "）";
  }
  // Tested before med so that these opening plays show their progress, such as 2/5, instead of the
  // plain button text.
  if (!r.procedure.drop && play.play <= runner.ctx.betButtonPlays) {
    return "BETボタン（" + std::to_string(play.play) + "/" + std::to_string(runner.ctx.betButtonPlays) + "）";
  }
  if (play.med == 0) return "BETボタン";
  return "メダル" + std::to_string(play.med) + "枚投入・" + std::to_string(play.bet) + "枚BET";
}

}  // namespace

int OpenRunner(const settings::Settings& s, const report::PresetSelection& selection, Runner& runner) {
  // On an error the code is returned with runner.procedures still empty.
  if (int code = report::ComputeJudgeForSettings(s, selection, runner.ctx); code != 0) return code;
  report::ProcedureSequence procedures[report::kMaxBigEndProcedures];
  const int count = report::BigEndProcedures(runner.ctx, procedures);
  for (int p = 0; p < count; ++p) {
    RunnerProcedure r;
    r.procedure = procedures[p];
    report::PlayWalk walk;
    // A procedure that cannot be walked is skipped, so the index p used by the other functions
    // counts the procedures kept, not those in the local array.
    if (!report::StartPlayWalk(runner.ctx, r.procedure, walk)) continue;
    int64_t lo = 0, hi = 0;
    report::ListedDisplays(runner.ctx, r.procedure.judgePlay, lo, hi);
    r.judgePlay = r.procedure.judgePlay[runner.ctx.judgeCredit];
    r.keypadFrom = r.judgePlay;
    int64_t latest = r.judgePlay;
    // Finds the earliest and latest judge play among the listed displays, starting from J's own,
    // so keypadFrom is never later than judgePlay. Displays without a positive judge play are
    // passed over. If J's is 40 and the others are 25 and 60, keypadFrom is 25 and 360 plays are
    // wanted, subject to kMaxTestPlays.
    for (int64_t c = lo; c <= hi; ++c) {
      const int64_t y = r.procedure.judgePlay[c];
      if (y <= 0) continue;
      r.keypadFrom = std::min(r.keypadFrom, y);
      latest = std::max(latest, y);
    }
    const int64_t n = std::min(report::kMaxTestPlays, latest + kRunnerPlaysAhead);
    r.plays.reserve(static_cast<size_t>(n));
    // NextPlay advances the walk, so entry i holds play i + 1; the lookups below depend on this.
    for (int64_t i = 0; i < n; ++i) r.plays.push_back(report::NextPlay(walk));
    r.fixedSteps = r.procedure.drop ? 3 : (runner.ctx.betButtonPlays > 0 ? 1 : 0);
    RenderSteps(runner.ctx, r.procedure.drop, r);
    runner.procedures.push_back(std::move(r));
  }
  return 0;
}

std::string RunnerJson(const Runner& runner) {
  std::string json = "{\"procedures\":[";
  for (size_t p = 0; p < runner.procedures.size(); ++p) {
    const RunnerProcedure& r = runner.procedures[p];
    if (p > 0) json += ',';
    json += "{\"variant\":";
    json += r.procedure.drop ? "\"drop\"" : "\"keep\"";
    json += ",\"title\":" + Quoted(r.lines.empty() ? "" : r.lines[0]) + ",\"steps\":[";
    // Lines 2.. are the steps and the repeat list; step n is entry n - 1.
    for (size_t i = 2; i < r.lines.size(); ++i) json += (i > 2 ? "," : "") + Quoted(r.lines[i]);
    json += "],\"switchText\":";
    json += r.procedure.drop ? Quoted("CRを落とさない手順へ") : Quoted("CRを落とす手順へ");
    json += ",\"fixedSteps\":" + std::to_string(r.fixedSteps) + ",\"judgePlay\":" + std::to_string(r.judgePlay) +
            ",\"judgeCredit\":" + std::to_string(runner.ctx.judgeCredit) +
            ",\"keypadFrom\":" + std::to_string(r.keypadFrom) + ",\"plays\":" + std::to_string(r.plays.size()) + "}";
  }
  return json + "],\"maxDisplay\":" + std::to_string(kMaxCreditDisplay) + "}";
}

std::string RunnerPlayJson(const Runner& runner, int p, int64_t play) {
  if (p < 0 || static_cast<size_t>(p) >= runner.procedures.size()) return "null";
  const RunnerProcedure& r = runner.procedures[p];
  if (play < 1 || play > static_cast<int64_t>(r.plays.size())) return "null";
  const report::ProcedurePlay& x = r.plays[play - 1];
  const int32_t step = r.stepOfIndex[x.sequenceIndex];
  // The drop variant's first play also covers the steps before its own: if its step is 3, the
  // range is [1,3]. Every other play gives the same number twice.
  const int32_t firstStep = r.procedure.drop && play == 1 ? 1 : step;
  std::string json = "{\"play\":" + std::to_string(play) + ",\"action\":" + Quoted(Action(runner, r, x)) + ",\"next\":";
  // Plays count from 1 and the vector from 0, so plays[play] is the next play; the last one walked
  // has none.
  json += play < static_cast<int64_t>(r.plays.size()) ? Quoted(Action(runner, r, r.plays[play])) : "null";
  json += ",\"steps\":[" + std::to_string(firstStep) + "," + std::to_string(step) + "],\"judgeCr\":";
  json += x.judged ? "[" + std::to_string(x.judgeLow) + "," + std::to_string(x.judgeHigh) + "]" : "null";
  json += ",\"startFor\":[";
  bool first = true;
  for (int d = 0; d < engine::kCreditDisplays; ++d) {
    // Bit d of the mask stands for display d: a mask of 5 lists 0 and 2.
    if ((x.judgeStartFor >> d & 1) == 0) continue;
    json += (first ? "" : ",") + std::to_string(d);
    first = false;
  }
  json += "],\"judge\":";
  json += play >= r.judgePlay ? "true" : "false";
  json += ",\"keypad\":";
  json += play >= r.keypadFrom ? "true" : "false";
  // Held at zero once the judge play is reached, which also switches toJudgeText to its other
  // wording. With a judge play of 40, play 37 gives 3 and play 45 gives 0.
  const int64_t toJudge = std::max<int64_t>(0, r.judgePlay - play);
  json += ",\"toJudge\":" + std::to_string(toJudge);
  json += ",\"playText\":" + Quoted(std::to_string(play) + "P目");
  json += ",\"toJudgeText\":" + Quoted(toJudge > 0 ? "判別Pまであと" + std::to_string(toJudge) + "P"
                                                      : "判別P（" + std::to_string(r.judgePlay) + "P目）以降");
  json += ",\"nextText\":";
  json += play < static_cast<int64_t>(r.plays.size()) ? Quoted("次：" + Action(runner, r, r.plays[play])) : "\"\"";
  // The CR to compare with the display, only where a reading is taken.
  std::string judgeText, startText;
  // A range is written only when its ends differ: 12 and 14 give 12～14, 12 and 12 just 12.
  if (x.judged && play >= r.keypadFrom) {
    judgeText = "判別CR=" + std::to_string(x.judgeLow);
    if (x.judgeHigh != x.judgeLow) judgeText += "～" + std::to_string(x.judgeHigh);
    std::string displays;
    for (int d = 0; d < engine::kCreditDisplays; ++d) {
      if ((x.judgeStartFor >> d & 1) == 0) continue;
      displays += (displays.empty() ? "" : ",") + std::to_string(d);
    }
    if (!displays.empty()) startText = "CR=" + displays + "の判別開始";
  }
  json += ",\"judgeText\":" + Quoted(judgeText) + ",\"startText\":" + Quoted(startText) + "}";
  return json;
}

std::string RunnerReadingJson(const Runner& runner, int p, int64_t play, int64_t display, int64_t previous) {
  if (p < 0 || static_cast<size_t>(p) >= runner.procedures.size()) return "null";
  const RunnerProcedure& r = runner.procedures[p];
  if (play < 1 || play > static_cast<int64_t>(r.plays.size())) return "null";
  // Checked before judging, so a refused display yields neither a verdict nor a replacement text.
  // Above 99 the message speaks of the two-digit limit; other refused values are quoted back with
  // the largest display.
  if (display < 0 || display > kMaxCreditDisplay) {
    const std::string text = display > 99 ? "CR表示は2桁までです"
                                          : "CR表示は" + std::to_string(kMaxCreditDisplay) + "までです（" +
                                                std::to_string(display) + "は表示されません）";
    return "{\"refused\":" + Quoted(text) + "}";
  }
  const report::Reading reading = report::JudgeReading(r.procedure, r.plays[play - 1], display);
  const char* verdict = "notYet";
  std::string text;
  switch (reading.verdict) {
    case report::Verdict::kJudge:
      // The play tells, not the display: its judge sub-role goes into the tally.
      verdict = "judge";
      text = "判別P（このプレイで設定差が出ます）";
      break;
    case report::Verdict::kNotYet:
      // A positive fromPlay names the play from which this display can be judged; otherwise the
      // text says the display cannot be judged.
      text = reading.fromPlay > 0 ? "まだ判別できません（CR=" + std::to_string(display) + "は" +
                                        std::to_string(reading.fromPlay) + "P目から）"
                                  : "この表示では判別できません";
      break;
  }
  std::string replaced;
  // Entering the same display again is not reported as a replacement. The note is made whatever
  // the verdict.
  if (previous >= 0 && previous != display) {
    replaced = std::to_string(play) + "P目のCR" + std::to_string(previous) + "を" + std::to_string(display) + "に置き換えました";
  }
  return std::string("{\"verdict\":\"") + verdict + "\",\"text\":" + Quoted(text) +
         ",\"from\":" + std::to_string(reading.fromPlay) + ",\"replacedText\":" + Quoted(replaced) + "}";
}

}  // namespace web
