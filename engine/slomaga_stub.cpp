// Placeholder until the Slomaga computation is built.
#include "engine/judge.h"

namespace engine {
int BuildBetCycle(JudgeContext&) { return ErrorBadSubtract; }
}  // namespace engine
