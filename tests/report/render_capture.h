// Renders a piece of report text the way RenderReport does: measure, then write.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "report/report.h"

namespace testsupport {

// Runs append(buffer) twice, without and with a destination; both passes must agree
// on the length, and the written text must be exactly that long.
template <typename Append>
std::string Capture(Append append) {
  report::ReportBuffer buffer;
  report::ReportBegin(buffer, nullptr);
  append(buffer);
  const int32_t measured = buffer.length;
  std::string out(static_cast<size_t>(measured) + 1, '\x7f');
  report::ReportBegin(buffer, out.data());
  append(buffer);
  EXPECT_EQ(buffer.length, measured);
  EXPECT_EQ(out[static_cast<size_t>(measured)], '\0');
  out.resize(static_cast<size_t>(measured));
  return out;
}

}  // namespace testsupport
