// Step lines of a play sequence: one line per group of plays ending in a code-2 play,
// or one line per block of equal groups when the numbering would run past maxLine.
#include <cstdint>
#include <cstring>

#include "engine/slomaga.h"
#include "platform/cp932.h"
#include "report/report.h"

namespace report {

namespace {

// Appends the bytes of a text constant at `at`; returns the end.
template <size_t N>
char* Put(char* at, const char (&text)[N]) {
  std::memcpy(at, text, N - 1);
  return at + N - 1;
}

// "%2d.1MED2BET" for a group with one hand coin, else "%2d.%d枚手持ち", built in place.
void AppendStepLabel(ReportBuffer& out, int stepNumber, int64_t handCoins) {
  char line[64];
  char* at = PutInteger(line, stepNumber, 2);
  if (handCoins < 2) {
    at = Put(at, ".1MED2BET");
  } else {
    at = Put(at, ".");
    at = Put(PutInteger(at, handCoins, 0), sj<"枚手持ち">);
  }
  ReportAppendBytes(out, line, at - line);
}

// "を%d回\r\n", built in place.
void AppendBlockCount(ReportBuffer& out, int blockGroups) {
  char line[48];
  char* at = Put(PutInteger(Put(line, sj<"を">), blockGroups, 0), sj<"回\r\n">);
  ReportAppendBytes(out, line, at - line);
}

}  // namespace

void AppendStepSequence(ReportBuffer& out, const int32_t* sequence, int cycleIndex, int& stepNumber,
                        int maxLine) {
  int64_t length = 0;
  while (sequence[length] != 0) ++length;
  AppendStepSequence(out, sequence, length, cycleIndex, stepNumber, maxLine);
}

void AppendStepSequence(ReportBuffer& out, const int32_t* sequence, int64_t length, int cycleIndex,
                        int& stepNumber, int maxLine, int32_t* stepOfIndex) {
  // Runs are folded when the steps would be numbered past maxLine; counting the groups
  // stops as soon as that is known, so a long prefix is not walked twice. In 64 bits: an
  // INI file may set maxLine to anything.
  const int64_t unfoldedGroups = int64_t{maxLine} - stepNumber + 1;
  bool fold = unfoldedGroups < 0;
  int64_t groups = 0;
  for (const int32_t* p = sequence; !fold && *p != 0; ++p) {
    if (*p == 2) fold = ++groups > unfoldedGroups;
  }

  const int firstStep = stepNumber;
  bool repeatFound = false;  // a group has reached into the repeating part
  int repeatStart = 0;
  int64_t groupHand = 0;
  int64_t blockHand = 0;
  int blockGroups = 0;
  int64_t groupStart = 0;
  // The plays of the group that ends at end (inclusive) are written under step.
  auto mark = [&](int64_t end, int step) {
    if (stepOfIndex != nullptr) {
      for (int64_t k = groupStart; k <= end; ++k) stepOfIndex[k] = step;
    }
    groupStart = end + 1;
  };
  for (int index = 0; index < length && sequence[index] != 0; ++index) {
    groupHand += 3 - int64_t{sequence[index]};
    if (sequence[index] != 2) continue;
    if (fold) {
      if (blockGroups > 0 && groupHand != blockHand) {
        AppendStepLabel(out, stepNumber++, blockHand);
        AppendBlockCount(out, blockGroups);
        blockGroups = 0;
      }
      blockHand = groupHand;
      ++blockGroups;
      // A run of code-2 plays right after a one-coin group is a run of equal groups: the
      // block takes it whole.
      if (blockHand == 1) {
        // Sequences stay far below 2^31 plays (the engine's limits), as index does.
        const int end = engine::RunEnd(sequence, index + 1, static_cast<int32_t>(length), 2);
        blockGroups += end - (index + 1);
        index = end - 1;
      }
      mark(index, stepNumber);
      // The current block is written next, under the current step number.
      if (!repeatFound && index >= cycleIndex) {
        repeatFound = true;
        repeatStart = stepNumber;
      }
    } else {
      if (!repeatFound && index >= cycleIndex) {
        repeatFound = true;
        repeatStart = stepNumber;
      }
      mark(index, stepNumber);
      AppendStepLabel(out, stepNumber++, groupHand);
      ReportAppend(out, "\r\n");
    }
    groupHand = 0;
  }
  if (fold && blockGroups > 0) {
    AppendStepLabel(out, stepNumber++, blockHand);
    AppendBlockCount(out, blockGroups);
  }

  // Plays after the last group belong to none; they are shown with the last step.
  if (stepOfIndex != nullptr) {
    for (int64_t k = groupStart; k < length && sequence[k] != 0; ++k) stepOfIndex[k] = stepNumber - 1;
  }
  ReportAppend(out, sj<"※以後は">);
  if (stepNumber == firstStep) return;  // no group at all: nothing to name
  const int last = stepNumber - 1;
  // A repeating part without a whole group is never built; name the last step then.
  if (!repeatFound) repeatStart = last;
  for (int j = repeatStart; j < last; ++j) ReportAppendF(out, sj<"%d→">, j);
  ReportAppendF(out, "%d", last);
}

}  // namespace report
