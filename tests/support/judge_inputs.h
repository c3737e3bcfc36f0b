// Contexts of the judge computation with their inputs set, for the engine's and the
// report's tests alike.
#pragma once

#include "engine/judge.h"

namespace testsupport {

// The Slogai method with manual input: add value, target and compared subtract values
// and the table's plays.
inline engine::JudgeContext SlogaiContext(int add, int target, int compared, int maxPlays) {
  engine::JudgeContext ctx;
  ctx.method = engine::MethodSlogai;
  ctx.addValue = add;
  ctx.subtractValues[0] = compared;
  ctx.subtractValues[1] = target;
  ctx.maxPlays = maxPlays;
  return ctx;
}

}  // namespace testsupport
