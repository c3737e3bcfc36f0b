#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf8, ValidityOfByteSequences) {
  struct Case {
    std::string bytes;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"ascii", true},
      {"\xE3\x83\xAA\xE3\x83\xBC\xE3\x83\xAB", true},  // リール
      {"\xF0\x9F\x8E\xB0", true},                      // U+1F3B0
      {"\xC3", false},                                  // cut short
      {"\xE3\x83", false},
      {"\x83\x8A", false},                              // Shift-JIS リ: a lone continuation byte
      {"\xC0\xAF", false},                              // overlong
      {"\xE0\x80\xAF", false},
      {"\xED\xA0\x80", false},                          // a surrogate
      {"\xF4\x90\x80\x80", false},                      // past U+10FFFF
      {"\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::IsValidUtf8(c.bytes), c.valid) << testing::PrintToString(c.bytes);
}

TEST(Utf8, CutsAtAWholeCharacter) {
  const std::string text = "a\xE3\x83\xAA" "b";  // a, リ, b
  EXPECT_EQ(platform::Utf8CutLength(text, 10), 5u);
  EXPECT_EQ(platform::Utf8CutLength(text, 4), 4u);
  EXPECT_EQ(platform::Utf8CutLength(text, 3), 1u);
  EXPECT_EQ(platform::Utf8CutLength(text, 2), 1u);
  EXPECT_EQ(platform::Utf8CutLength(text, 0), 0u);
}

}  // namespace
