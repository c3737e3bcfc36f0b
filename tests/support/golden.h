// Byte-exact comparison of report texts with a readable UTF-8 diff on failure.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// Success when actual and expected are the same bytes; otherwise the first differing
// line and a line diff, both converted from Shift-JIS to UTF-8, with CR shown as "\r".
::testing::AssertionResult SameText(std::string_view actual, std::string_view expected);

// The same for UTF-8 texts, shown as they are.
::testing::AssertionResult SameUtf8Text(std::string_view actual, std::string_view expected);

// The bytes of tests/data/<relative>; fails the test when the file cannot be read.
std::string ReadTestData(const std::string& relative);
// The folder of the test data (tests/data, or $REELBO_TEST_DATA).
std::string DataDir();

// The rows of a whitespace-separated table in tests/data/<relative>, each split into
// its fields; empty lines and lines starting with "#" are left out.
std::vector<std::vector<std::string>> ReadTableRows(const std::string& relative);

// Joins lines with CR LF after each one: the shape of every report.
std::string CrLfLines(std::initializer_list<std::string_view> lines);

}  // namespace testsupport

#define EXPECT_SAME_TEXT(actual, expected) EXPECT_TRUE(::testsupport::SameText((actual), (expected)))
#define EXPECT_SAME_UTF8_TEXT(actual, expected) \
  EXPECT_TRUE(::testsupport::SameUtf8Text((actual), (expected)))
