// Step lines and the repeat list of a play sequence.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "report/report.h"
#include "report/render_capture.h"
#include "support/golden.h"

namespace {

// Code 1 is a play with 2 coins from the hand; code 2 is one with a single coin and closes a
// group. A group of n ones and a 2 prints as 2n + 1 hand coins, so {1, 1, 1, 1, 1, 2} is 11, while
// a lone 2 prints as 1MED2BET.
struct StepCase {
  const char* name;
  std::vector<int32_t> codes;  // without the terminating 0
  // Index in codes where the repeating part begins. The repeat list starts at the first line whose
  // group ends at or after it, or names the last line if none does.
  int cycleIndex;
  int stepNumber;
  // The lines fold when the last unfolded step number would be greater than this.
  int maxLine;
  std::vector<std::string> lines;  // the step lines, without their line ends
  const char* repeatList;                          // the unfinished last line
  // One past the last number printed, counted in blocks when folded; without any line it stays at
  // stepNumber.
  int nextStep;
};

// A fold worked through: with maxLine 3, the groups of 3, 7, 7, 7, 7 and 5 coins would take steps
// 4 to 9. Equal neighbours merge, which leaves blocks 4, 5 and 6. cycleIndex 2 is the first play
// of the first 7-coin group, so the repeat is 5→6 and the next number 7.
const StepCase kCases[] = {
    {"SS cycle of the default inputs", {1, 1, 1, 1, 1, 2}, 0, 2, 10, {sj<" 2.11枚手持ち">}, sj<"※以後は2">, 3},
    {"drop variant from its second play",
     {1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2}, 5, 4, 10, {sj<" 4.9枚手持ち">, sj<" 5.11枚手持ち">}, sj<"※以後は5">, 6},
    {"one past maxLine folds every block, single groups too",
     {1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2}, 5, 4, 4, {sj<" 4.9枚手持ちを1回">, sj<" 5.11枚手持ちを1回">}, sj<"※以後は5">, 6},
    {"last step on maxLine does not fold",
     {1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2}, 5, 4, 5, {sj<" 4.9枚手持ち">, sj<" 5.11枚手持ち">}, sj<"※以後は5">, 6},
    {"two kinds of group",
     {1, 2, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 2}, 2, 4, 10,
     {sj<" 4.3枚手持ち">, sj<" 5.13枚手持ち">, sj<" 6.11枚手持ち">}, sj<"※以後は5→6">, 7},
    {"equal groups get equal lines",
     {1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 2}, 2, 4, 10,
     {sj<" 4.3枚手持ち">, sj<" 5.7枚手持ち">, sj<" 6.7枚手持ち">, sj<" 7.7枚手持ち">, sj<" 8.7枚手持ち">, sj<" 9.5枚手持ち">},
     sj<"※以後は5→6→7→8→9">, 10},
    {"equal groups fold into one block",
     {1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 1, 2, 1, 1, 2}, 2, 4, 3,
     {sj<" 4.3枚手持ちを1回">, sj<" 5.7枚手持ちを4回">, sj<" 6.5枚手持ちを1回">}, sj<"※以後は5→6">, 7},
    {"repeating part begins inside a block", {2, 2}, 1, 4, 10, {" 4.1MED2BET", " 5.1MED2BET"}, sj<"※以後は5">, 6},
    {"folded, the repeat starts at the block's line", {2, 2}, 1, 4, 4, {sj<" 4.1MED2BETを2回">}, sj<"※以後は4">, 5},
    {"single code-2 plays then groups of three coins",
     {2, 2, 1, 2, 1, 2}, 1, 4, 10, {" 4.1MED2BET", " 5.1MED2BET", sj<" 6.3枚手持ち">, sj<" 7.3枚手持ち">},
     sj<"※以後は5→6→7">, 8},
    {"two-digit step numbers", {2, 2, 2}, 0, 9, 20, {" 9.1MED2BET", "10.1MED2BET", "11.1MED2BET"},
     sj<"※以後は9→10→11">, 12},
    // Eight lines fit, the tenth group does not: the whole sequence is folded, and what a
    // destination of the folded text's size holds is never passed on the way.
    {"groups past maxLine after lines that fit", {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}, 0, 4, 11,
     {sj<" 4.1MED2BETを10回">}, sj<"※以後は4">, 5},
    {"single group with maxLine at the entry step", {2}, 0, 4, 4, {" 4.1MED2BET"}, sj<"※以後は4">, 5},
    {"maxLine 0 folds", {1, 1, 1, 1, 1, 2}, 0, 2, 0, {sj<" 2.11枚手持ちを1回">}, sj<"※以後は2">, 3},
    {"negative maxLine folds", {1, 1, 1, 1, 1, 2}, 0, 2, -5, {sj<" 2.11枚手持ちを1回">}, sj<"※以後は2">, 3},
    {"lowest maxLine folds", {1, 1, 1, 1, 1, 2}, 0, 2, INT_MIN, {sj<" 2.11枚手持ちを1回">}, sj<"※以後は2">, 3},
    {"highest maxLine never folds", {2, 2, 2}, 0, 2, INT_MAX,
     {" 2.1MED2BET", " 3.1MED2BET", " 4.1MED2BET"}, sj<"※以後は2→3→4">, 5},
    {"plays after the last code-2 play are not rendered", {1, 2, 1}, 0, 4, 10, {sj<" 4.3枚手持ち">}, sj<"※以後は4">, 5},
    // Sequences the computation never builds.
    {"no code-2 play: no step and no number", {1, 1}, 0, 4, 10, {}, sj<"※以後は">, 4},
    {"empty sequence", {}, 0, 4, 10, {}, sj<"※以後は">, 4},
    {"no group reaches into the repeating part: the last step", {2, 1, 2, 1, 1}, 3, 4, 10,
     {" 4.1MED2BET", sj<" 5.3枚手持ち">}, sj<"※以後は5">, 6},
    {"no group reaches into the repeating part, folded", {2, 2, 1, 1}, 2, 4, 0, {sj<" 4.1MED2BETを2回">},
     sj<"※以後は4">, 5},
};

// Test listings name a case by its description rather than a byte dump.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class StepSequence : public testing::TestWithParam<StepCase> {};

TEST_P(StepSequence, RendersStepLinesAndRepeatList) {
  const StepCase& c = GetParam();
  std::vector<int32_t> seq = c.codes;
  // AppendStepSequence gets a bare pointer and no length, so this 0 is the only mark of the end.
  seq.push_back(0);
  int next = 0;
  const std::string text = testsupport::Capture([&](report::ReportBuffer& out) {
    // Set inside the callback because the call below advances next; should the callback run more
    // than once, each pass must start from the same number.
    next = c.stepNumber;
    report::AppendStepSequence(out, seq.data(), c.cycleIndex, next, c.maxLine);
  });
  std::string expected;
  for (const std::string& line : c.lines) expected += line + "\r\n";
  // No line end follows the repeat list, so this also fails if the renderer closes that line.
  EXPECT_SAME_TEXT(text, expected + c.repeatList);
  EXPECT_EQ(next, c.nextStep);
}

INSTANTIATE_TEST_SUITE_P(Cases, StepSequence, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StepCase>& p) {
                           // The index serves as the name because GoogleTest does not accept the
                           // spaces and punctuation found in StepCase::name.
                           return "Case" + std::to_string(p.index);
                         });

}  // namespace
