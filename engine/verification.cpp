// The verification mode (CandidateMode::kVerify): every candidate, the chosen sequence
// and the judge-play table are built both from counts and in full, and any difference
// is an error of its own, kErrorVerifyMismatch.
#include <cstdint>

#include "engine/construction.h"
#include "engine/slomaga.h"

namespace engine::construction {
namespace {

bool SameBuilt(const Built& x, const Built& y) {
  const EntryCandidate &p = x.candidate, &q = y.candidate;
  return p.judgePlay == q.judgePlay && p.prefixTwos == q.prefixTwos &&
         p.prefixLength == q.prefixLength && p.rotation == q.rotation &&
         x.betButtons == y.betButtons && x.point.plays == y.point.plays &&
         x.point.bt == y.point.bt && x.point.bc == y.point.bc && x.point.ut == y.point.ut &&
         x.point.uc == y.point.uc && x.found.ones == y.found.ones &&
         x.found.twos == y.found.twos && x.found.threes == y.found.threes &&
         x.tailPlaced == y.tailPlaced;
}

}  // namespace

int VerifyCandidate(const Cycle& c, int32_t i, const Built& counted, Allocations& allocations) {
  IntArray seq;
  Built full{};
  if (!BuildInFull(c, i, Stepping::kPlay, allocations, seq, full)) return kErrorNoMemory;
  return SameBuilt(counted, full) ? 0 : kErrorVerifyMismatch;
}

int VerifyChosen(const Cycle& c, int32_t i, const Built& built, const int32_t* seq,
                 Allocations& allocations) {
  IntArray plainSeq;
  Built full{};
  if (!BuildInFull(c, i, Stepping::kPlay, allocations, plainSeq, full)) return kErrorNoMemory;
  if (!SameBuilt(built, full)) return kErrorVerifyMismatch;
  for (int32_t j = 0; j < built.candidate.prefixLength; ++j) {
    if (seq[j] != plainSeq[j]) return kErrorVerifyMismatch;
  }
  return 0;
}

}  // namespace engine::construction
