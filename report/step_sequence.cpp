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
  // Sequences stay far below 2^31 plays (the engine's limits), as the indices do.
  const int32_t end = static_cast<int32_t>(length);
  // Runs are folded when the steps would be numbered past maxLine. The groups are counted
  // first, each run of codes 1 or 3 taken at once, and counting stops as soon as that is
  // known; nothing is written that is taken back, so a destination of the measured size
  // always has room. In 64 bits: an INI file may set maxLine to anything.
  const int64_t unfoldedGroups = int64_t{maxLine} - stepNumber + 1;
  bool fold = unfoldedGroups < 0;
  int64_t groups = 0;
  for (int32_t index = 0; !fold && index < end && sequence[index] != 0; ++index) {
    const int32_t code = sequence[index];
    if (code != 2) {
      index = engine::RunEnd(sequence, index + 1, end, code) - 1;
      continue;
    }
    fold = ++groups > unfoldedGroups;
  }

  const int firstStep = stepNumber;
  bool repeatFound = false;  // a group has reached into the repeating part
  int repeatStart = 0;
  int64_t groupHand = 0;
  int64_t blockHand = 0;
  int blockGroups = 0;
  int64_t groupStart = 0;
  // The plays of the group that ends at last (inclusive) are written under step.
  auto mark = [&](int64_t last, int step) {
    if (stepOfIndex != nullptr) {
      for (int64_t k = groupStart; k <= last; ++k) stepOfIndex[k] = step;
    }
    groupStart = last + 1;
  };
  for (int32_t index = 0; index < end && sequence[index] != 0; ++index) {
    const int32_t code = sequence[index];
    if (code != 2) {
      // A run of codes 1 or 3 only adds to the group's hand coins: taken at once.
      const int32_t runEnd = engine::RunEnd(sequence, index + 1, end, code);
      groupHand += (3 - int64_t{code}) * (runEnd - index);
      index = runEnd - 1;
      continue;
    }
    groupHand += 1;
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
        const int32_t runEnd = engine::RunEnd(sequence, index + 1, end, 2);
        blockGroups += runEnd - (index + 1);
        index = runEnd - 1;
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
