// The persisted settings record. Field names are the INI keys.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace settings {

constexpr int kPresetTextSize = 260;

struct Settings {
  int32_t lPosX = 50;
  int32_t lPosY = 50;
  int32_t bSlogai = 0;
  int32_t uMax = 100;
  int32_t bEven = 0;
  int32_t bScope = 1;
  int32_t uCR = 30;
  int32_t bResetOO = 1;
  int32_t bFixedMB = 0;
  int32_t uMaxBet = 11;
  int32_t bResetSS = 0;
  int32_t bMorning = 0;
  int32_t uRange = 0;
  int32_t nTestPlay = 0;
  int32_t uMaxLine = 10;
  int32_t bPreset = 0;
  char szPreset[kPresetTextSize] = {};
  int32_t bNoReset = 0;
  int32_t uAdd = 256;
  int32_t uHigh = 100;
  int32_t uLow = 97;
};

// The range a spin control holds its value in.
struct SpinRange {
  int32_t lower;
  int32_t upper;
};
constexpr SpinRange kMaxRange{1, 999};    // uMax
constexpr SpinRange kCreditRange{1, 50};  // uCR
constexpr SpinRange kRangeRange{0, 50};   // uRange
constexpr SpinRange kValueRange{0, 999};  // uAdd, uHigh, uLow

// Clamps v into r: the value a spin control holds when it is given v.
constexpr int32_t ClampToRange(int32_t v, SpinRange r) {
  return v < r.lower ? r.lower : v > r.upper ? r.upper : v;
}

// |v| as the dialog stores a negative MAX-BET count; -2147483648 becomes 2147483647.
constexpr int32_t AbsMaxBet(int32_t v) {
  return v >= 0 ? v : v == INT32_MIN ? INT32_MAX : -v;
}

// The INI file: the program file's path with its extension replaced by ".ini".
std::filesystem::path SettingsFilePath();

// Fills every field from the INI file's section "リール坊"; a missing file or key gives
// the field's default. Values are taken unchanged.
void LoadSettings(Settings& s);

// Writes "Version" and every field to the INI file, keeping other sections, keys and
// comments. The file is replaced in one step, so a failed save leaves the old file whole.
// Returns false when the file could not be written (the dialog does not report it).
bool SaveSettings(const Settings& s);

// LoadSettings and SaveSettings on a file named by the caller (the command line's --ini,
// the tests). A missing or unreadable file loads as defaults. Saving builds the whole new
// file in memory and replaces the old one in one rename; it refuses (false) to replace a
// file that exists but cannot be read, and skips the write when nothing would change.
void LoadSettingsFile(const std::filesystem::path& path, Settings& s);
bool SaveSettingsFile(const std::filesystem::path& path, const Settings& s);

// The same on the INI text in memory. Reading sets every field (numbers: optional sign
// and leading digits, else the default; szPreset at most 259 bytes, cut at a whole
// character). Writing sets "Version" to "4.0", then every key in the order of the record,
// numbers in signed decimal, keeping other sections, keys and comments.
// The text is Shift-JIS, or UTF-8 as Notepad saves it: a file with a UTF-8 byte-order
// mark, or without one but with the section name in UTF-8 (or, lacking our section,
// with other text that is valid UTF-8), is read as UTF-8 and written back in UTF-8, its
// mark kept; szPreset is converted to and from the record's Shift-JIS.
void ReadSettingsText(std::string_view file, Settings& s);
void WriteSettingsText(std::string& file, const Settings& s);

}  // namespace settings
