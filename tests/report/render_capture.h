// Renders a piece of report text three ways: only counted, into a destination of the
// counted size, and into a growing buffer as RenderReport renders it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "report/report.h"

namespace testsupport {

// Runs append(buffer) without a destination, with one and with a growing buffer; all
// must agree on the length and the two written texts on every byte.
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
  report::ReportBeginGrowing(buffer);
  append(buffer);
  EXPECT_EQ(buffer.length, measured);
  EXPECT_FALSE(buffer.failed);
  EXPECT_EQ(buffer.owned ? std::string(buffer.owned.get()) : std::string(), out);
  return out;
}

}  // namespace testsupport
