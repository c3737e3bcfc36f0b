// Step lines of a play sequence: one line per group of plays ending in a code-2 play,
// or one line per block of equal groups when the numbering would run past maxLine.
#include <cstdint>
#include <cstring>

#include "platform/cp932.h"
#include "report/report.h"

namespace report {

namespace {

// "%2d.1MED2BET" for a group with one hand coin, else "%2d.%d枚手持ち".
void AppendStepLabel(ReportBuffer& out, int stepNumber, int64_t handCoins) {
  if (handCoins < 2) {
    ReportAppendF(out, "%2d.1MED2BET", stepNumber);
  } else {
    ReportAppendF(out, sj<"%2d.%lld枚手持ち">, stepNumber, static_cast<long long>(handCoins));
  }
}

// The first index from j on below length whose code is not 2.
int64_t RunOfTwosEnd(const int32_t* sequence, int64_t j, int64_t length) {
  // Sixteen codes at a time, two in each 64-bit word: a block needs no branch.
  const uint64_t pair = 0x0000000200000002ULL;
  while (length - j >= 16) {
    uint64_t differ = 0;
    for (int k = 0; k < 16; k += 2) {
      uint64_t two;
      std::memcpy(&two, sequence + j + k, sizeof two);
      differ |= two ^ pair;
    }
    if (differ != 0) break;
    j += 16;
  }
  while (j < length && sequence[j] == 2) ++j;
  return j;
}

}  // namespace

void AppendStepSequence(ReportBuffer& out, const int32_t* sequence, int cycleIndex, int& stepNumber,
                        int maxLine) {
  int64_t length = 0;
  while (sequence[length] != 0) ++length;
  AppendStepSequence(out, sequence, length, cycleIndex, stepNumber, maxLine);
}

void AppendStepSequence(ReportBuffer& out, const int32_t* sequence, int64_t length, int cycleIndex,
                        int& stepNumber, int maxLine) {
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
  for (int index = 0; index < length && sequence[index] != 0; ++index) {
    groupHand += 3 - int64_t{sequence[index]};
    if (sequence[index] != 2) continue;
    if (fold) {
      if (blockGroups > 0 && groupHand != blockHand) {
        AppendStepLabel(out, stepNumber++, blockHand);
        ReportAppendF(out, sj<"を%d回\r\n">, blockGroups);
        blockGroups = 0;
      }
      blockHand = groupHand;
      ++blockGroups;
      // A run of code-2 plays right after a one-coin group is a run of equal groups: the
      // block takes it whole.
      if (blockHand == 1) {
        const int end = static_cast<int>(RunOfTwosEnd(sequence, index + 1, length));
        blockGroups += end - (index + 1);
        index = end - 1;
      }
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
      AppendStepLabel(out, stepNumber++, groupHand);
      ReportAppend(out, "\r\n");
    }
    groupHand = 0;
  }
  if (fold && blockGroups > 0) {
    AppendStepLabel(out, stepNumber++, blockHand);
    ReportAppendF(out, sj<"を%d回\r\n">, blockGroups);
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
