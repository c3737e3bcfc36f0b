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

// The bytes of a UTF-16 literal in one byte order.
std::string Utf16Bytes(std::u16string_view text, bool bigEndian) {
  std::string out;
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
  return out;
}

TEST(Utf16, ConvertsBothWaysInEitherByteOrder) {
  const std::u16string wide = u"[リール坊]\r\nszPreset=纊🎰\r\n";
  const std::string utf8 = "[\xE3\x83\xAA\xE3\x83\xBC\xE3\x83\xAB\xE5\x9D\x8A]\r\nszPreset=\xE7\xBA\x8A\xF0\x9F\x8E\xB0\r\n";
  for (bool big : {false, true}) {
    std::string out = "stale";
    ASSERT_TRUE(platform::Utf16ToUtf8(Utf16Bytes(wide, big), big, out)) << big;
    EXPECT_EQ(out, utf8) << big;
    ASSERT_TRUE(platform::Utf8ToUtf16(utf8, big, out)) << big;
    EXPECT_EQ(out, Utf16Bytes(wide, big)) << big;
  }
  // What is no well-formed UTF-16 or UTF-8 is refused, with nothing in out.
  std::string out = "stale";
  EXPECT_FALSE(platform::Utf16ToUtf8("a\0b", false, out));                 // an odd number of bytes
  EXPECT_EQ(out, "");
  EXPECT_FALSE(platform::Utf16ToUtf8(Utf16Bytes(u"a\xD83C", false), false, out));  // a high surrogate alone
  EXPECT_FALSE(platform::Utf16ToUtf8(Utf16Bytes(u"\xDFB0" u"a", true), true, out));    // a low one alone
  EXPECT_FALSE(platform::Utf16ToUtf8(Utf16Bytes(u"\xD83C" u"a", false), false, out));  // a high one before no low
  EXPECT_FALSE(platform::Utf8ToUtf16("\x83\x8A", false, out));             // Shift-JIS
  EXPECT_EQ(out, "");
}

}  // namespace
