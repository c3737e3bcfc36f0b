#include "settings/settings.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/text.h"
#include "support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using settings::Settings;

// Every field is 4-byte aligned and szPreset is 260 bytes, so the record has no padding
// and two records are equal exactly when their bytes are.
static_assert(sizeof(Settings) == 20 * sizeof(int32_t) + settings::kPresetTextSize);
bool SameSettings(const Settings& a, const Settings& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::string ReadAll(const fs::path& p) {
  std::string s;
  EXPECT_TRUE(platform::ReadFileBytes(p, s)) << p;
  return s;
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// A program "reelbo" in a fresh folder of its own; its INI file is reelbo.ini there.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { platform::OverrideProgramFilePath(dir_ / "reelbo"); }
  void TearDown() override { platform::OverrideProgramFilePath({}); }
  testsupport::ScratchDir scratch_{"reelbo-settings"};
  const fs::path dir_ = scratch_.path();
  const fs::path ini_ = dir_ / "reelbo.ini";
};

constexpr const char* kDefaultFile =
    sj<"[リール坊]\r\n"
       "Version=4.0\r\n"
       "lPosX=50\r\nlPosY=50\r\nbSlogai=0\r\nuMax=100\r\nbEven=0\r\nbScope=1\r\nuCR=30\r\n"
       "bResetOO=1\r\nbFixedMB=0\r\nuMaxBet=11\r\nbResetSS=0\r\nbMorning=0\r\nuRange=0\r\n"
       "nTestPlay=0\r\nuMaxLine=10\r\nbPreset=0\r\nszPreset=\r\nbNoReset=0\r\nuAdd=256\r\n"
       "uHigh=100\r\nuLow=97\r\n">;

TEST(SettingsFilePath, ReplacesOrAppendsTheExtension) {
  struct Case {
    const char* program;
    const char* ini;
  };
  const Case cases[] = {
      {"/opt/reelbo/reelbo.exe", "/opt/reelbo/reelbo.ini"},
      {"/opt/reelbo/reelbo-report", "/opt/reelbo/reelbo-report.ini"},
      {"/opt/v1.2/reelbo", "/opt/v1.2/reelbo.ini"},
  };
  for (const Case& c : cases) {
    platform::OverrideProgramFilePath(c.program);
    EXPECT_EQ(settings::SettingsFilePath(), fs::path(c.ini)) << c.program;
  }
  platform::OverrideProgramFilePath({});
  fs::path self = settings::SettingsFilePath();
  EXPECT_EQ(self.filename(), "settings_tests.ini");
}

// What the dialog's controls make of every stored number: the spins' ranges, flags as 0
// or 1, the MAX-BET count made positive, and the numbers without a control untouched.
TEST(HoldAsDialog, HoldsEveryNumberAsItsControlDoes) {
  struct Case {
    int32_t Settings::*field;
    int32_t stored;
    int32_t held;
  };
  const Case cases[] = {
      {&Settings::uMax, 0, 1},          {&Settings::uMax, 1000, 999},    {&Settings::uMax, 999, 999},
      {&Settings::uCR, 0, 1},           {&Settings::uCR, 51, 50},        {&Settings::uCR, 1, 1},
      {&Settings::uRange, -1, 0},       {&Settings::uRange, 51, 50},     {&Settings::uRange, 0, 0},
      {&Settings::uAdd, -1, 0},         {&Settings::uAdd, 1000, 999},    {&Settings::uAdd, 0, 0},
      {&Settings::uHigh, INT32_MIN, 0}, {&Settings::uHigh, INT32_MAX, 999},
      {&Settings::uLow, -5, 0},         {&Settings::uLow, 998, 998},
      {&Settings::bSlogai, 2, 1},       {&Settings::bEven, -1, 1},       {&Settings::bScope, 0, 0},
      {&Settings::bResetOO, 7, 1},      {&Settings::bFixedMB, 2, 1},     {&Settings::bResetSS, 3, 1},
      {&Settings::bMorning, 4, 1},      {&Settings::bPreset, 5, 1},      {&Settings::bNoReset, 6, 1},
      {&Settings::uMaxBet, -11, 11},    {&Settings::uMaxBet, INT32_MIN, INT32_MAX},
      {&Settings::uMaxBet, 0, 0},       {&Settings::nTestPlay, -5, -5},  {&Settings::uMaxLine, -3, -3},
      {&Settings::uMaxLine, 100000, 100000}, {&Settings::lPosX, -32000, -32000},
      {&Settings::lPosY, INT32_MIN, INT32_MIN},
  };
  for (const Case& c : cases) {
    Settings s;
    s.*c.field = c.stored;
    Settings expected = s;
    expected.*c.field = c.held;
    settings::HoldAsDialog(s);
    EXPECT_TRUE(SameSettings(s, expected))
        << "case " << (&c - cases) << ": " << c.stored << " held as " << s.*c.field << ", not " << c.held;
  }
}

TEST_F(SettingsFile, FirstRunGivesDefaultsAndCreatesTheFileInTableOrder) {
  Settings s;
  std::memset(static_cast<void*>(&s), 0x55, sizeof s);  // every field must be set by the load
  settings::LoadSettings(s);
  EXPECT_TRUE(SameSettings(s, Settings{}));
  EXPECT_FALSE(fs::exists(ini_));
  ASSERT_TRUE(settings::SaveSettings(s));
  EXPECT_EQ(ReadAll(ini_), kDefaultFile);
}

TEST_F(SettingsFile, EveryKeyRoundTrips) {
  Settings s;
  int32_t v = 1;
  for (int32_t* f : {&s.lPosX, &s.lPosY, &s.bSlogai, &s.uMax, &s.bEven, &s.bScope, &s.uCR,
                     &s.bResetOO, &s.bFixedMB, &s.uMaxBet, &s.bResetSS, &s.bMorning, &s.uRange,
                     &s.uMaxLine, &s.bPreset, &s.bNoReset, &s.uAdd, &s.uHigh, &s.uLow}) {
    *f = 1000 + v++;
  }
  s.lPosX = -32000;  // a window on a monitor left of the main one
  s.lPosY = INT32_MIN;
  s.uLow = INT32_MAX;
  s.nTestPlay = -5;
  s.uMaxLine = 3;
  std::strcpy(s.szPreset, sj<"サンプル機ソ表ァ設定3">);
  ASSERT_TRUE(settings::SaveSettings(s));
  const std::string first = ReadAll(ini_);
  EXPECT_NE(first.find("\r\nnTestPlay=-5\r\nuMaxLine=3\r\n"), std::string::npos);
  EXPECT_NE(first.find("\r\nlPosY=-2147483648\r\n"), std::string::npos);

  for (int run = 0; run < 3; ++run) {  // several runs: load, save, load again
    Settings back;
    settings::LoadSettings(back);
    EXPECT_TRUE(SameSettings(back, s)) << "run " << run;
    ASSERT_TRUE(settings::SaveSettings(back));
    EXPECT_EQ(ReadAll(ini_), first);
  }
}

TEST_F(SettingsFile, HandEditedValuesAreTakenUnchanged) {
  WriteAll(ini_,
           sj<"[リール坊]\r\n"
              "Version=3.1\r\n"
              "bSlogai=2\r\n"
              "nTestPlay=-5\r\n"
              "uMax=5000\r\n"
              "uCR=\r\n"  // empty: the default
              "uRange=abc\r\n"
              "uAdd=300\r\n">);
  Settings s;
  settings::LoadSettings(s);
  EXPECT_EQ(s.bSlogai, 2);  // on; the dialog stores it as 1 on closing
  EXPECT_EQ(s.nTestPlay, -5);
  EXPECT_EQ(s.uMax, 5000);  // no range test here
  EXPECT_EQ(s.uCR, 30);
  EXPECT_EQ(s.uRange, 0);
  EXPECT_EQ(s.uAdd, 300);
  // Missing keys take their defaults while the others keep their values.
  EXPECT_EQ(s.uHigh, 100);
  EXPECT_EQ(s.uLow, 97);
  EXPECT_EQ(s.bScope, 1);
  EXPECT_STREQ(s.szPreset, "");
}

TEST_F(SettingsFile, LongPresetTextIsCutToAWholeCharacterWithin259Bytes) {
  // 1 + 129 two-byte characters = 259 bytes, then more: the cut falls after 259.
  std::string text = "x";
  for (int i = 0; i < 140; ++i) text += sj<"ソ">;
  WriteAll(ini_, sj<"[リール坊]\r\nszPreset="> + text + "\r\n");
  Settings s;
  settings::LoadSettings(s);
  EXPECT_EQ(std::string(s.szPreset), text.substr(0, 259));
  // One byte less room for the odd start: a cut may not split a character.
  WriteAll(ini_, sj<"[リール坊]\r\nszPreset="> + text.substr(1) + "\r\n");
  settings::LoadSettings(s);
  EXPECT_EQ(std::string(s.szPreset), text.substr(1, 258));
}

TEST_F(SettingsFile, OtherSectionsKeysAndCommentsSurviveASave) {
  const std::string before =
      sj<"; written by hand\r\n"
         "[Other]\r\n"
         "uMax=1\r\n"
         "\r\n"
         "[リール坊]\r\n"
         "; the method\r\n"
         "bSlogai=1\r\n"
         "myKey=keep me\r\n"
         "\r\n"
         "[Tail]\r\n"
         "x=y\r\n">;
  WriteAll(ini_, before);
  Settings s;
  settings::LoadSettings(s);
  EXPECT_EQ(s.bSlogai, 1);
  EXPECT_EQ(s.uMax, 100);  // the other section's uMax is not ours
  ASSERT_TRUE(settings::SaveSettings(s));
  std::string keys(kDefaultFile);
  keys = keys.substr(keys.find("Version"));
  size_t at = keys.find("bSlogai=0\r\n");
  keys.erase(at, std::strlen("bSlogai=0\r\n"));
  const std::string expected =
      sj<"; written by hand\r\n"
         "[Other]\r\n"
         "uMax=1\r\n"
         "\r\n"
         "[リール坊]\r\n"
         "; the method\r\n"
         "bSlogai=1\r\n"
         "myKey=keep me\r\n"> +
      keys +
      "\r\n"
      "[Tail]\r\n"
      "x=y\r\n";
  EXPECT_EQ(ReadAll(ini_), expected);
}

TEST(SettingsFileFaults, AFailedSaveLeavesThePreviousFileByteForByte) {
  const std::string before = sj<"; mine\r\n[リール坊]\r\nuCR=12\r\n">;
  platform::MemoryFiles files;
  const fs::path ini = "/m/reelbo.ini";
  files.files[ini.string()] = before;
  Settings s;
  s.uCR = 44;
  for (long long limit : {0LL, 1LL, 10LL, 100LL}) {  // the disk fills up after limit bytes
    files.writeLimit = limit;
    EXPECT_FALSE(settings::SaveSettingsFile(files, ini, s)) << limit;
    EXPECT_EQ(files.files.at(ini.string()), before) << limit;
  }
  files.writeLimit = -1;
  for (bool flush : {true, false}) {  // a failed flush, a failed rename
    files.failFlush = flush;
    files.failRename = !flush;
    EXPECT_FALSE(settings::SaveSettingsFile(files, ini, s)) << flush;
    EXPECT_EQ(files.files.at(ini.string()), before) << flush;
  }
  files.failFlush = files.failRename = false;
  EXPECT_EQ(files.files.size(), 1u) << "no temporary file stays behind";
  ASSERT_TRUE(settings::SaveSettingsFile(files, ini, s));
  Settings back;
  settings::LoadSettingsFile(files, ini, back);
  EXPECT_EQ(back.uCR, 44);
}

TEST_F(SettingsFile, UnwritableOrUnreadablePlacesFailWithoutHarm) {
  // A folder that cannot take files (its "parent" is a file; tests run as root, so
  // permissions would not stop the write).
  WriteAll(dir_ / "plain", "not a folder");
  platform::OverrideProgramFilePath(dir_ / "plain" / "reelbo");
  Settings s;
  EXPECT_FALSE(settings::SaveSettings(s));
  settings::LoadSettings(s);
  EXPECT_TRUE(SameSettings(s, Settings{}));
  EXPECT_EQ(ReadAll(dir_ / "plain"), "not a folder");

  // Something that exists but cannot be read as the INI file is not replaced.
  platform::OverrideProgramFilePath(dir_ / "reelbo");
  fs::create_directory(ini_);
  WriteAll(ini_ / "inside", "x");
  EXPECT_FALSE(settings::SaveSettings(s));
  EXPECT_TRUE(fs::is_directory(ini_));
  EXPECT_EQ(ReadAll(ini_ / "inside"), "x");
}

// An INI file is read up to 2 MiB; a larger one loads as defaults and is not replaced,
// and an endless device is not read without end.
TEST_F(SettingsFile, FilesBeyondTwoMebibytesAreNeitherReadNorReplaced) {
  const std::string head = sj<"[リール坊]\r\nuCR=12\r\n; ">;
  const size_t limit = size_t{2} * 1024 * 1024;
  for (size_t size : {limit, limit + 1}) {
    const std::string file = head + std::string(size - head.size() - 2, 'x') + "\r\n";
    ASSERT_EQ(file.size(), size);
    WriteAll(ini_, file);
    Settings s;
    settings::LoadSettings(s);
    EXPECT_EQ(s.uCR, size == limit ? 12 : 30) << size;
    s.uCR = 44;
    EXPECT_EQ(settings::SaveSettings(s), size == limit) << size;
    if (size > limit) {
      EXPECT_EQ(ReadAll(ini_), file);
    }
  }
#ifndef _WIN32
  if (fs::is_character_file("/dev/zero")) {
    std::string bytes;
    errno = 0;
    EXPECT_FALSE(settings::ReadSettingsFile("/dev/zero", bytes));
    EXPECT_EQ(errno, EFBIG);
  }
#endif
}

// UTF-8 bytes written in the source as they stand (u8 literals are UTF-8 whatever the
// ordinary literals are encoded in).
std::string U8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// The keys a save adds after the given ones, as the default file has them.
std::string DefaultKeysWithout(std::initializer_list<std::string_view> keys) {
  std::string all(kDefaultFile);
  all = all.substr(all.find("Version"));
  for (std::string_view key : keys) {
    size_t at = all.find("\r\n" + std::string(key) + "=");
    at = at == std::string::npos ? 0 : at + 2;
    all.erase(at, all.find("\r\n", at) + 2 - at);
  }
  return all;
}

// The bytes of a UTF-16 text in one byte order, with the byte-order mark.
std::string Utf16File(std::u16string_view text, bool bigEndian) {
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  }
  return out;
}

// A file in another form than Shift-JIS with CR LF is read in its form and saved back in
// it, with nothing lost and no second (Shift-JIS) section appended: UTF-8 as Notepad
// saves it, with or without the byte-order mark; lone CRs as line ends; "Unicode"
// (UTF-16 with its mark) in either byte order.
TEST_F(SettingsFile, FilesAreReadAndSavedInTheirOwnForm) {
  const std::string keys = DefaultKeysWithout({"uCR", "szPreset"});
  std::string keysWithLoneCrs;
  std::u16string keysUtf16;
  for (char c : keys) {
    if (c != '\n') keysWithLoneCrs += c;
    keysUtf16 += static_cast<char16_t>(c);  // ASCII
  }
  std::string utf16Preset;
  ASSERT_TRUE(platform::Utf8ToCp932(U8(u8"纊機設定2"), utf16Preset));
  auto utf8File = [&](const std::string& bom, const char* value, bool withKeys) {
    return bom + U8(u8"; 設定ファイル 🎰\r\n[リール坊]\r\nuCR=") + value + U8(u8"\r\nszPreset=サンプル機A設定6\r\n") +
           (withKeys ? keys : std::string()) + U8(u8"[他]\r\n名前=値\r\n");
  };
  auto utf16File = [&](bool big, const char16_t* value, bool withKeys) {
    return Utf16File(std::u16string(u"; 設定 🎰\r\n[リール坊]\r\nuCR=") + value + u"\r\nszPreset=纊機設定2\r\n" +
                         (withKeys ? keysUtf16 : std::u16string()) + u"[他]\r\n名前=値\r\n",
                     big);
  };
  struct Case {
    const char* name;
    std::string before;
    std::string preset;  // szPreset as loaded (Shift-JIS)
    std::string after;   // the file once uCR is saved as 44
  };
  const Case cases[] = {
      {"UTF-8 with the mark", utf8File("\xEF\xBB\xBF", "12", false), sj<"サンプル機A設定6">,
       utf8File("\xEF\xBB\xBF", "44", true)},
      {"UTF-8 without the mark", utf8File("", "12", false), sj<"サンプル機A設定6">, utf8File("", "44", true)},
      {"lone CRs", sj<"; old Mac\r[リール坊]\ruCR=12\rszPreset=サンプル機A設定6\r[他]\r名前=値\r">,
       sj<"サンプル機A設定6">,
       sj<"; old Mac\r[リール坊]\ruCR=44\rszPreset=サンプル機A設定6\r"> + keysWithLoneCrs + sj<"[他]\r名前=値\r">},
      {"UTF-16 little-endian", utf16File(false, u"12", false), utf16Preset, utf16File(false, u"44", true)},
      {"UTF-16 big-endian", utf16File(true, u"12", false), utf16Preset, utf16File(true, u"44", true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteAll(ini_, c.before);
    Settings s;
    settings::LoadSettings(s);
    EXPECT_EQ(s.uCR, 12);
    EXPECT_EQ(std::string(s.szPreset), c.preset);
    EXPECT_EQ(s.uAdd, 256);
    s.uCR = 44;
    ASSERT_TRUE(settings::SaveSettings(s));
    EXPECT_EQ(ReadAll(ini_), c.after);
    Settings back;
    settings::LoadSettings(back);
    EXPECT_TRUE(SameSettings(back, s));
  }
}

// A file that is no well-formed UTF-16 (a byte too many, a surrogate alone) reads as
// defaults and is never replaced.
TEST_F(SettingsFile, MalformedUtf16FilesReadAsDefaultsAndStay) {
  for (const std::string& bad : {Utf16File(u"[リール坊]\r\nuCR=12\r\n", false) + "x",
                                 Utf16File(u"[リール坊]\r\nuCR=12\r\n\xD800", true)}) {
    WriteAll(ini_, bad);
    Settings s;
    settings::LoadSettings(s);
    EXPECT_TRUE(SameSettings(s, Settings{}));
    EXPECT_FALSE(settings::SaveSettings(s));
    EXPECT_EQ(ReadAll(ini_), bad);
  }
}

// A save never writes a file its reader refuses: a file at the bound whose save would
// pass it keeps our section alone, in the file's own encoding, and the settings with it.
TEST_F(SettingsFile, ASaveThatWouldPassTheBoundKeepsTheSettingsReadable) {
  const size_t limit = size_t{2} * 1024 * 1024;
  const std::string shiftJis = sj<"[リール坊]\r\nuCR=12\r\n; ">;
  const struct {
    const char* name;
    std::string head;  // the file's start; a comment of 'x' fills it to the bound
    std::string tail;
    std::string mark;  // what the saved file starts with
  } cases[] = {
      {"Shift-JIS", shiftJis, "\r\n", ""},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + U8(u8"[リール坊]\r\nuCR=12\r\n; "), "\r\n", "\xEF\xBB\xBF"},
      {"UTF-8", U8(u8"[リール坊]\r\nuCR=12\r\n; "), "\r\n", "["},
      {"UTF-16", Utf16File(u"[リール坊]\r\nuCR=12\r\n;", false), std::string("\r\0\n\0", 4), "\xFF\xFE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = c.head;
    while (file.size() + c.tail.size() < limit) file += c.mark == "\xFF\xFE" ? std::string("x\0", 2) : "x";
    file += c.tail;
    ASSERT_EQ(file.size(), limit);
    WriteAll(ini_, file);
    Settings s;
    settings::LoadSettings(s);
    ASSERT_EQ(s.uCR, 12);
    s.uCR = 44;
    std::memcpy(s.szPreset, sj<"サンプル機A設定6">, std::strlen(sj<"サンプル機A設定6">) + 1);
    ASSERT_TRUE(settings::SaveSettings(s));
    const std::string saved = ReadAll(ini_);
    EXPECT_LE(saved.size(), limit);
    EXPECT_EQ(saved.substr(0, c.mark.size()), c.mark);
    Settings back;
    settings::LoadSettings(back);
    EXPECT_TRUE(SameSettings(back, s));
    if (c.mark.empty()) {
      std::string expected = kDefaultFile;
      expected.replace(expected.find("uCR=30"), 6, "uCR=44");
      expected.replace(expected.find("szPreset="), 9, std::string("szPreset=") + sj<"サンプル機A設定6">);
      EXPECT_EQ(saved, expected);
    }
  }
}

// The text of a UTF-16 file that is not well-formed reads as defaults and says so; every
// other text reads.
TEST(SettingsText, ReadingTellsAMalformedUtf16Text) {
  Settings s;
  EXPECT_FALSE(settings::ReadSettingsText(std::string("\xFF\xFE[\0x", 5), s));
  EXPECT_TRUE(SameSettings(s, Settings{}));
  EXPECT_FALSE(settings::ReadSettingsText(std::string("\xFE\xFF\xD8\x00", 4), s));
  EXPECT_TRUE(settings::ReadSettingsText(std::string("\xFF\xFE[\0]\0", 6), s));
  EXPECT_TRUE(settings::ReadSettingsText(sj<"[リール坊]\r\nuCR=12\r\n">, s));
  EXPECT_EQ(s.uCR, 12);
  EXPECT_TRUE(settings::ReadSettingsText("", s));
}

// Which form a file that lacks our section gets: UTF-8 when its other text is UTF-8,
// Shift-JIS otherwise; a Shift-JIS section wins over a UTF-8 one.
TEST(SettingsText, NewSectionsFollowTheFileEncoding) {
  const std::string utf8Section = U8(u8"[リール坊]");
  struct Case {
    const char* name;
    std::string file;
    bool utf8;
  };
  const Case cases[] = {
      {"UTF-8 text elsewhere", U8(u8"[他]\r\n名前=値\r\n"), true},
      {"a byte-order mark alone", "\xEF\xBB\xBF", true},
      {"ASCII only", "[x]\r\ny=1\r\n", false},
      {"Shift-JIS text elsewhere", sj<"[他]\r\n名前=値\r\n">, false},
      {"both sections", U8(u8"[リール坊]\r\nuCR=1\r\n") + sj<"[リール坊]\r\nuCR=2\r\n">, false},
  };
  for (const Case& c : cases) {
    std::string file = c.file;
    Settings s;
    s.uCR = 7;
    settings::WriteSettingsText(file, s);
    // The section that took the values: the one whose header comes last before them.
    const size_t at = file.find("\r\nuCR=7\r\n");
    ASSERT_NE(at, std::string::npos) << c.name;
    const size_t header = file.rfind('[', at);
    ASSERT_NE(header, std::string::npos) << c.name;
    EXPECT_EQ(file.compare(header, utf8Section.size(), utf8Section) == 0, c.utf8) << c.name;
    Settings back;
    settings::ReadSettingsText(file, back);
    EXPECT_EQ(back.uCR, 7) << c.name;
  }
}

}  // namespace
