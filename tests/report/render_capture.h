// Renders a piece of report text the way RenderReport does: measure, then write.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>

#include "engine/judge.h"
#include "report/report.h"

namespace testsupport {

// Runs append twice, without and with a destination; both passes must agree on the
// length, and the written text must be exactly that long.
template <typename Append>
std::string Capture(Append append) {
  report::ReportBegin(nullptr);
  append();
  const int32_t measured = report::gReport.length;
  std::string out(static_cast<size_t>(measured) + 1, '\x7f');
  report::ReportBegin(out.data());
  append();
  EXPECT_EQ(report::gReport.length, measured);
  EXPECT_EQ(out[static_cast<size_t>(measured)], '\0');
  out.resize(static_cast<size_t>(measured));
  return out;
}

// A play sequence of the given codes, ended by 0.
inline engine::IntArray Sequence(std::initializer_list<int32_t> codes) {
  engine::IntArray seq = engine::AllocInts(static_cast<int64_t>(codes.size()) + 1);
  int32_t* p = seq.get();
  for (int32_t c : codes) *p++ = c;
  return seq;
}

}  // namespace testsupport
