// The persisted settings record. Field names are the INI keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files.h"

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

// How the dialog's controls hold a stored number: what becomes of it between loading the
// record and saving it again, and what every generation sees.
enum class Held {
  kWindowPosition,  // the window's corner; no part of any report
  kAsStored,        // no control: passes unchanged from one run to the next
  kFlag,            // a check box or radio pair: exactly 0 or 1
  kSpin,            // a numeric edit with its spin: clamped into the key's range
  kAbsolute,        // the MAX-BET count: a negative one is shown and kept as its absolute value
};

// One key of the INI section, named as its field. szPreset, the one text, has no number.
struct Key {
  const char* name;
  int32_t Settings::*number;  // null for szPreset
  Held held;
  SpinRange range;  // kSpin only
};

// The rows of kKeys, one maker per kind of key.
namespace key {
constexpr Key Window(const char* name, int32_t Settings::*field) { return {name, field, Held::kWindowPosition, {}}; }
constexpr Key Stored(const char* name, int32_t Settings::*field) { return {name, field, Held::kAsStored, {}}; }
constexpr Key Flag(const char* name, int32_t Settings::*field) { return {name, field, Held::kFlag, {}}; }
constexpr Key Spin(const char* name, int32_t Settings::*field, int32_t lower, int32_t upper) {
  return {name, field, Held::kSpin, {lower, upper}};
}
constexpr Key Absolute(const char* name, int32_t Settings::*field) { return {name, field, Held::kAbsolute, {}}; }
constexpr Key Text(const char* name) { return {name, nullptr, Held::kAsStored, {}}; }
}  // namespace key

// Every key in the order of the record, which is also the order they are written in.
inline constexpr Key kKeys[] = {
    key::Window("lPosX", &Settings::lPosX),       key::Window("lPosY", &Settings::lPosY),
    key::Flag("bSlogai", &Settings::bSlogai),     key::Spin("uMax", &Settings::uMax, 1, 999),
    key::Flag("bEven", &Settings::bEven),         key::Flag("bScope", &Settings::bScope),
    key::Spin("uCR", &Settings::uCR, 1, 50),      key::Flag("bResetOO", &Settings::bResetOO),
    key::Flag("bFixedMB", &Settings::bFixedMB),   key::Absolute("uMaxBet", &Settings::uMaxBet),
    key::Flag("bResetSS", &Settings::bResetSS),   key::Flag("bMorning", &Settings::bMorning),
    key::Spin("uRange", &Settings::uRange, 0, 50), key::Stored("nTestPlay", &Settings::nTestPlay),
    key::Stored("uMaxLine", &Settings::uMaxLine), key::Flag("bPreset", &Settings::bPreset),
    key::Text("szPreset"),                        key::Flag("bNoReset", &Settings::bNoReset),
    key::Spin("uAdd", &Settings::uAdd, 0, 999),   key::Spin("uHigh", &Settings::uHigh, 0, 999),
    key::Spin("uLow", &Settings::uLow, 0, 999),
};

// The key named name (compared exactly), or null.
const Key* FindKey(std::string_view name);

// The range the spin of a kSpin field holds it in; {0, 0} for any other field.
constexpr SpinRange SpinRangeOf(int32_t Settings::*field) {
  for (const Key& k : kKeys) {
    if (k.number == field && k.held == Held::kSpin) return k.range;
  }
  return {0, 0};
}

// The value a number of kind held has once the dialog's controls hold it: a spin clamps it
// into range, a flag becomes 0 or 1, a negative MAX-BET count its absolute value
// (-2147483648 becomes 2147483647); every other number stays.
constexpr int32_t HeldValue(int32_t v, Held held, SpinRange range = {}) {
  switch (held) {
    case Held::kSpin: return v < range.lower ? range.lower : v > range.upper ? range.upper : v;
    case Held::kFlag: return v != 0 ? 1 : 0;
    case Held::kAbsolute: return v >= 0 ? v : v == INT32_MIN ? INT32_MAX : -v;
    default: return v;
  }
}

// Holds every number of s as the dialog's controls would once they show it: what the
// command line does to the settings it is given, so it reports what the dialog would.
void HoldAsDialog(Settings& s);

// The INI file: the program file's path with its extension replaced by ".ini".
std::filesystem::path SettingsFilePath();

// Fills every field from the INI file's section "リール坊"; a missing file or key gives
// the field's default. Values are taken unchanged.
void LoadSettings(Settings& s);

// Writes "Version" and every field to the INI file, keeping other sections, keys and
// comments. The file is replaced in one step, so a failed save leaves the old file whole.
// Returns false when the file could not be written (the dialog does not report it).
bool SaveSettings(const Settings& s);

// The largest INI file read: 2 MiB, far beyond any the programs write. A larger file (or
// an endless device such as /dev/zero) is not read, and not replaced on saving.
constexpr size_t kMaxSettingsFileBytes = size_t{2} << 20;

// Reads an INI file's bytes for ReadSettingsText (the command line's --ini, the page).
// False when it cannot be read (errno tells why) or holds more than
// kMaxSettingsFileBytes (errno EFBIG); bytes is then empty.
bool ReadSettingsFile(platform::Files& files, const std::filesystem::path& path, std::string& bytes);
inline bool ReadSettingsFile(const std::filesystem::path& path, std::string& bytes) {
  return ReadSettingsFile(platform::DiskFiles(), path, bytes);
}

// LoadSettings and SaveSettings on a file named by the caller (the command line's --ini,
// the tests). A missing, unreadable or too large file loads as defaults. Saving builds the whole new
// file in memory and replaces the old one in one rename; it refuses (false) to replace a
// file that exists but cannot be read (or is too large, or is UTF-16 that is not
// well-formed), and skips the write when nothing would change. A save never writes a
// file larger than kMaxSettingsFileBytes, which the next load would refuse: when keeping
// the file's other text would pass the bound, only our section is written (in the
// file's encoding), so the settings are kept and the other text is dropped.
// Each through files (the disk unless another is given).
void LoadSettingsFile(platform::Files& files, const std::filesystem::path& path, Settings& s);
bool SaveSettingsFile(platform::Files& files, const std::filesystem::path& path, const Settings& s);
inline void LoadSettingsFile(const std::filesystem::path& path, Settings& s) {
  LoadSettingsFile(platform::DiskFiles(), path, s);
}
inline bool SaveSettingsFile(const std::filesystem::path& path, const Settings& s) {
  return SaveSettingsFile(platform::DiskFiles(), path, s);
}

// The same on the INI text in memory. Reading sets every field (numbers: optional sign
// and leading digits, else the default; szPreset at most 259 bytes, cut at a whole
// character). Writing sets "Version" to the program's version ("4.0"), then every key in the order of the record,
// numbers in signed decimal, keeping other sections, keys and comments.
// The text is Shift-JIS, or UTF-8 as Notepad saves it: a file with a UTF-8 byte-order
// mark, or without one but with the section name in UTF-8 (or, lacking our section,
// with other text that is valid UTF-8), is read as UTF-8 and written back in UTF-8, its
// mark kept; szPreset is converted to and from the record's Shift-JIS. A file that
// opens with a UTF-16 byte-order mark (Notepad's "Unicode", little- or big-endian) is
// read and written back as UTF-16 in its byte order, mark kept; one that is no
// well-formed UTF-16 reads as an empty file (reading returns false for it, true for every
// other text), and writing leaves it untouched and returns false (true otherwise).
bool ReadSettingsText(std::string_view file, Settings& s);
bool WriteSettingsText(std::string& file, const Settings& s);

}  // namespace settings
