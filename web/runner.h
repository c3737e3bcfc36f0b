// The guided mode (実戦モード): the report's BIG-end procedures played one by one. Opening
// computes the procedures once and walks their plays ahead; every later question (a play,
// a reading) is answered from what was walked, without computing again. Texts are made
// here; the page only shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/generate.h"
#include "report/plays.h"
#include "settings/settings.h"

namespace web {

struct RunnerProcedure {
  report::ProcedureSequence procedure;
  std::vector<report::ProcedurePlay> plays;  // plays 1..plays.size()
  std::vector<int32_t> stepOfIndex;          // per index of the sequence
  std::vector<std::string> lines;            // the section's lines (UTF-8): title, ●手順, steps, repeat
  int32_t fixedSteps = 0;                    // the fixed first steps (3 drop, 1 or 0 keep)
  int64_t judgePlay = 0;                     // the judge play of J
  int64_t keypadFrom = 0;                    // the earliest judge play of the listed displays
};

// The procedures point into ctx: a runner stays where it was made.
struct Runner {
  Runner() = default;
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;
  engine::JudgeContext ctx;
  std::vector<RunnerProcedure> procedures;  // empty: no BIG-end procedure
  ~Runner() { engine::FreeResults(ctx); }
};

// The largest credit display the machine shows: a reading above it is refused.
constexpr int64_t kMaxCreditDisplay = engine::kCreditDisplays - 1;

// Plays walked ahead beyond the latest judge play of the listed displays.
constexpr int64_t kRunnerPlaysAhead = 300;

// Computes the procedures of the settings. Returns 0 (runner.procedures may still be
// empty: no BIG-end procedure), or the error code of the computation.
int OpenRunner(const settings::Settings& s, const report::PresetSelection& selection, Runner& runner);

// The procedures as a JSON object: {"procedures":[{"variant","title","steps":[...],
// "switchText" (the button to the other variant), "fixedSteps","judgePlay","judgeCredit",
// "keypadFrom","plays"}], "maxDisplay"}.
std::string RunnerJson(const Runner& runner);

// Play `play` (from 1) of procedure p as a JSON object: "play", "action", "next" (the next
// play's action, or null), "steps" [first, last] (step numbers covering the play),
// "judgeCr" [low, high] or null, "startFor" (displays whose judge play this is), "judge"
// (from the judge play of J on), "keypad" (readings are taken), "toJudge" (plays left to
// the judge play), and the texts shown: "playText", "toJudgeText", "nextText", "judgeText"
// and "startText" (the CR to compare with and the displays whose judge play this is, both
// empty where no reading is taken). Null for a play not walked.
std::string RunnerPlayJson(const Runner& runner, int p, int64_t play);

// What display, read at play `play` of procedure p, tells (report::JudgeReading), as
// {"verdict": "judge" | "notYet", "text": ..., "from": the display's later judge play or 0,
// "replacedText": what replacing the play's previous reading (-1: none) says, or ""};
// {"refused": message} for a display the machine cannot show. Null for a play not walked.
std::string RunnerReadingJson(const Runner& runner, int p, int64_t play, int64_t display, int64_t previous = -1);

}  // namespace web
