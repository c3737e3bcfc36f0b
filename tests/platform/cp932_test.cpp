// The compile-time Shift-JIS texts and the run-time conversions, against code page 932
// written out by hand and, where the C library has it, against iconv's CP932.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/cp932.h"
#include "platform/text.h"
#ifndef _WIN32
#include "support/iconv_cp932.h"
#endif

namespace {

// Gives two digits for each byte with spaces between, 0x81 0x60 as "81 60", so that a failure
// shows bytes that a terminal could not print as text.
std::string Hex(std::string_view bytes) {
  static const char kDigits[] = "0123456789ABCDEF";
  std::string s;
  // unsigned char matters: where plain char is signed, 0x81 would be negative and c >> 4 would
  // index before kDigits.
  for (unsigned char c : bytes) {
    if (!s.empty()) s += ' ';
    s += kDigits[c >> 4];
    s += kDigits[c & 15];
  }
  return s;
}

static_assert(sizeof sj<"～"> == 3, "two bytes and the NUL");
// Four bytes: a, the embedded NUL, b and the closing NUL.
static_assert(sizeof sj<"a\0b"> == 4, "an embedded NUL is kept");

TEST(SjisText, IsTheCodePage932BytesOfTheSource) {
  struct Case {
    std::string_view text, bytes;
  };
  const Case cases[] = {
      {sj<"～－">, "\x81\x60\x81\x7C"},  // not the JIS wave dash and minus sign
      {sj<"●判別P\r\n">, "\x81\x9C\x94\xBB\x95\xCA" "P\r\n"},
      {sj<"ｱﾟ">, "\xB1\xDF"},                              // half-width katakana: one byte each
      {sj<"①ⅰ￢">, "\x87\x40\xFA\x40\x81\xCA"},            // of the codes sharing a character, iconv's
      {sj<"≒∵">, "\x81\xE0\x81\xE6"},
      {sj<"髙">, "\xFB\xFC"},
      {sj<"\\~%d">, "\\~%d"},                               // ASCII as it is
  };
  // The bytes are compared as hex; the expected text is added in UTF-8 so that a failure names the
  // row.
  for (const Case& c : cases) EXPECT_EQ(Hex(c.text), Hex(c.bytes)) << platform::Cp932ToUtf8(c.bytes);
}

TEST(Utf8ToCp932, LeavesOutWhatCp932LacksAndSaysSo) {
  struct Case {
    const char* name;
    std::string_view utf8;
    bool ok;
    std::string_view cp932;
  };
  // Some literals are split in two because a hex escape takes every hex digit after it: "\xA9b"
  // would be one escape. The malformed rows are 0xC0 0xAF, a two-byte form of "/", then U+D800 and
  // U+110000. The tag character U+E0001 is dropped as well, yet the result stays true.
  const Case cases[] = {
      {"text", "ア～x", true, "\x83\x41\x81\x60x"},
      {"the JIS wave dash too", "\xE3\x80\x9C", true, "\x81\x60"},
      {"a tag character is passed over", "a\xF3\xA0\x80\x81" "b", true, "ab"},
      {"a character CP932 lacks", "a\xC3\xA9" "b", false, "ab"},
      {"an overlong form", "a\xC0\xAF" "b", false, "ab"},
      {"a surrogate", "\xED\xA0\x80" "b", false, "b"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", false, ""},
      {"a cut sequence at the end", "a\xE3\x81", false, "a"},
  };
  for (const Case& c : cases) {
    // The old content shows that the conversion replaces out, also when it returns false or yields
    // nothing.
    std::string out = "old";
    EXPECT_EQ(platform::Utf8ToCp932(c.utf8, out), c.ok) << c.name;
    EXPECT_EQ(Hex(out), Hex(c.cp932)) << c.name;
  }
}

TEST(Cp932ToUtf8, GivesAQuestionMarkForEachByteThatIsNoCharacter) {
  struct Case {
    const char* name;
    std::string_view cp932, utf8;
  };
  // A lead byte without a valid partner costs one "?" and only that byte is consumed: 0x85 0x40
  // gives "?" and then "@" from the 0x40. The user-defined code 0xF0 0x40 is a character all the
  // same and becomes U+E000.
  const Case cases[] = {
      {"text", "\x83\x41\x81\x60\x81\x7C" "a\xB1", "ア～－aｱ"},
      {"a lead byte at the end", "a\x81", "a?"},
      {"a lead byte before no trail byte: the next byte is read anew", "\x81\x20\x82\xA0", "? あ"},
      {"bytes that begin nothing", "\x80\xA0\xFD\xFE\xFF", "?????"},
      {"an unassigned code", "\x85\x40", "?@"},
      {"the user-defined area", "\xF0\x40", "\xEE\x80\x80"},
      // ASCII is taken eight bytes at a time: characters inside and after such runs.
      {"runs of ASCII", "0123456789abcdef\x83\x41xyz01234567\x81\x60" "0123456789", "0123456789abcdefアxyz01234567～0123456789"},
      {"a pair whose trail byte is ASCII, after a run", "01234567\x83\x40" "0123456", "01234567ァ0123456"},
      {"a lead byte at the end of a run", "01234567\x81", "01234567?"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::Cp932ToUtf8(c.cp932), c.utf8) << c.name;
    // Unlike Utf8ToCp932, the appending form must keep what the string already holds.
    std::string appended = "kept";
    platform::AppendCp932AsUtf8(c.cp932, appended);
    EXPECT_EQ(appended, "kept" + std::string(c.utf8)) << c.name;
  }
}

#ifndef _WIN32

// Encodes one code point by hand, so that the input does not depend on the code under test. U+FF5E
// takes the three-byte branch: 0xE0 | 0xF, 0x80 | 0x3D, 0x80 | 0x1E, which is EF BD 9E. Surrogates
// are not refused here; the caller has to skip them.
std::string Utf8Of(uint32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | cp >> 6);
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | cp >> 12);
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | cp >> 18);
    s += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    s += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Every code point, so every character a text of the program can hold.
TEST(Cp932Tables, EncodeEveryCodePointAsIconvDoes) {
  // The target encoding comes first and the source second, as with iconv_open; the decoding test
  // has them the other way round.
  testsupport::Iconv iconv("CP932", "UTF-8");
  int differences = 0;
  // Ten differences end the loop, so that a wrong table does not print a failure for each of its
  // entries.
  for (uint32_t cp = 0; cp <= 0x10FFFF && differences < 10; ++cp) {
    // Surrogates are no characters and have no valid UTF-8 form.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string utf8 = Utf8Of(cp);
    std::string expected, actual;
    // The second argument is empty because Utf8ToCp932 leaves out what it cannot encode; the
    // decoding test passes "?", the mark Cp932ToUtf8 gives.
    bool expectedOk = iconv.Convert(utf8, "", expected);
    bool actualOk = platform::Utf8ToCp932(utf8, actual);
    if (actualOk != expectedOk || actual != expected) {
      ++differences;
      ADD_FAILURE() << "U+" << std::hex << cp << ": " << Hex(actual) << " instead of " << Hex(expected);
    }
  }
}

TEST(Cp932Tables, DecodeEveryOneAndTwoByteTextAsIconvDoes) {
  testsupport::Iconv iconv("UTF-8", "CP932");
  int differences = 0;
  for (uint32_t code = 0; code <= 0xFFFF && differences < 10; ++code) {
    // Each code yields its high byte alone and both bytes together, so lone lead bytes are covered
    // too.
    for (const std::string& text : {std::string(1, static_cast<char>(code >> 8)),
                                    std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}}) {
      // The high byte alone is the same text for 256 codes, so it is tested just once, when the
      // low byte is 0: 0x8100 gives "81" and "81 00", 0x8101 only "81 01".
      if (text.size() == 1 && (code & 0xFF) != 0) continue;
      std::string expected;
      // The result is not looked at, since Cp932ToUtf8 reports no failure to compare it with; the
      // texts alone must agree.
      iconv.Convert(text, "?", expected);
      std::string actual = platform::Cp932ToUtf8(text);
      if (actual != expected) {
        ++differences;
        ADD_FAILURE() << Hex(text) << ": " << Hex(actual) << " instead of " << Hex(expected);
      }
    }
  }
}

#endif

}  // namespace
