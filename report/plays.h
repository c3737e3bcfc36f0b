// The BIG-end procedures of a Slomaga report, play by play: what the test-play listing
// prints, as data, for every front end (the listing itself, the command line, the page).
#pragma once

#include <cstdint>
#include <string>

#include "engine/judge.h"

namespace report {

// A test-play listing holds at most this many plays, and no play beyond kMaxListedPlay
// is listed: nTestPlay comes unchecked from the INI file, and these bounds keep the
// listing interactive (well under a megabyte) and every product of the threshold
// formula far inside 64 bits.
constexpr int64_t kMaxTestPlays = 10000;
constexpr int64_t kMaxListedPlay = 10000000;

// One BIG-end procedure of a computed context: its play sequence read endlessly, the
// judge-play table and the credit the listing starts from. Points into the context.
struct ProcedureSequence {
  bool drop = true;                    // drop variant, else keep variant
  const int32_t* sequence = nullptr;   // 0-terminated play codes
  int64_t length = 0;                  // codes before the 0
  int64_t prefix = 0;                  // where the endless reading goes on after the last code
  const int32_t* judgePlay = nullptr;  // engine::kCreditDisplays entries
  int64_t startCredit = 0;             // J for the drop variant, 50 for the keep variant
};

// The procedure of one variant of a computed context; its sequence is null when the
// context holds none.
ProcedureSequence VariantProcedure(const engine::JudgeContext& ctx, bool drop);

constexpr int kMaxBigEndProcedures = 2;

// The BIG-end procedures the report of ctx writes, in its order: the drop variant, then
// the keep variant unless dropOnly is set. None for a no-reset machine, for the Slogai
// method, or when ctx holds no computed sequences. The morning procedure is no BIG-end
// procedure (it has no judge part). Returns how many were written to out.
int BigEndProcedures(const engine::JudgeContext& ctx, ProcedureSequence (&out)[kMaxBigEndProcedures]);

// One play of a procedure, as the listing prints it.
struct ProcedurePlay {
  int64_t play = 0;      // from 1
  int64_t sequenceIndex = 0;  // the play's index into the procedure's sequence
  int32_t med = 0;       // coins inserted by hand
  int32_t bet = 0;       // coins bet from the credit (the play code)
  bool judged = false;   // the play has a judge CR range (its thresholds differ)
  int64_t judgeLow = 0;  // the range of credit displays that tells, when judged; one
  int64_t judgeHigh = 0; // number (low == high) where the listing writes one
  // Bit c set: display c's judge play is this play (its 連続開始点); only when judged.
  uint64_t judgeStartFor = 0;
};

// Walks a procedure from its first play, the plays of the fixed steps included.
struct PlayWalk {
  ProcedureSequence procedure;
  int64_t addValue = 0;
  int64_t target = 0;    // subtract values as PickSubtractValues gives them
  int64_t compared = 0;
  int64_t index = 0;     // next index into the sequence
  int64_t played = 0;    // plays walked so far
  int64_t credit = 0;    // credit display after the bet of the last play walked
};

// Starts a walk of procedure, one of BigEndProcedures(ctx). False, with walk unusable,
// when the listing would print nothing (an empty sequence, no add value, or subtract
// values PickSubtractValues refuses; never so after a successful computation).
bool StartPlayWalk(const engine::JudgeContext& ctx, const ProcedureSequence& procedure, PlayWalk& walk);

// The next play of the walk. At most kMaxListedPlay plays are walked by any caller.
ProcedurePlay NextPlay(PlayWalk& walk);

// The credit displays lo..hi (around J, J included) whose judge plays the procedure's
// judge part lists: J ± creditRange within 0..50, trimmed to ends that hold a play.
void ListedDisplays(const engine::JudgeContext& ctx, const int32_t* judgePlay, int64_t& lo, int64_t& hi);

// What a credit display read at a play of the procedure (when its 3-coin bet is complete)
// tells. A display within the play's judge CR range finds the counter short of its pace
// under the target value and not under the compared one, so what this play shows (the
// judge sub-role) tells the settings apart: the play is a judge play. Above the range
// both counters stand at or past their pace, below it both short: the two settings act
// alike and the play tells nothing, whatever the display. A reading alone never names a
// setting. From a display's judge play on, the display is within every play's range
// (docs/method.md).
enum class Verdict {
  kJudge,   // within the play's judge CR range: this play is a judge play
  kNotYet,  // this play does not tell with this display
};
struct Reading {
  Verdict verdict = Verdict::kNotYet;
  int64_t fromPlay = 0;  // the display's judge play when it is later than this play, else 0
};
Reading JudgeReading(const ProcedureSequence& procedure, const ProcedurePlay& play, int64_t display);

// Appends the play as one JSON object without a line end:
// {"procedure":"drop","play":24,"med":1,"bet":2,"judgeCr":[30,30],"judgeStartFor":[30]}
// ("keep" for the keep variant; judgeCr null and judgeStartFor [] when not judged).
void AppendPlayJson(bool drop, const ProcedurePlay& play, std::string& out);

}  // namespace report
