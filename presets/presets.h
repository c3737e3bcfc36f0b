// Machine presets read from preset.dat, and the entries of the preset selector.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace presets {

constexpr int kTextSize = 256;

// A counted element of a machine from an extension line ";@rate LABEL,d1,...,d6": one
// per-game denominator per setting (0: not published for that setting).
struct CountedElement {
  std::string label;          // Shift-JIS, as written
  double denominators[6] = {};
  int32_t minGames = 0;       // ";@minGames LABEL,n": below it the element alone decides nothing
};

// What a machine's extension lines add; read by ParsePresets, used by the estimate only.
struct MachineData {
  std::vector<CountedElement> elements;   // in file order
  bool hasPayout = false;
  double payout[6] = {};                  // 機械割 per setting, percent (0: not published)
  bool hasSetting[6] = {true, true, true, true, true, true};
  int32_t bet = 3;                        // coins per game
};

struct PresetMachine {
  char name[kTextSize] = {};       // without its "NR" mark
  int32_t noReset = 0;
  int32_t addValue = 0;
  int32_t subtractValues[6] = {};  // settings 1..6
  char roleNames[kTextSize] = {};  // sub-role names joined by "と"
  double roleRateA[6] = {};
  double roleRateB[6] = {};
  MachineData data;                // from its extension lines (defaults without any)
  PresetMachine* next = nullptr;
};

// Item data of one selector entry: a machine (not owned) and the setting it discriminates.
struct PresetChoice {
  const PresetMachine* machine = nullptr;
  int32_t setting = 0;  // 2..6
};

}  // namespace presets

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace presets {

// The order of the selector's entries: negative, 0 or positive as a sorts before, with or
// after b. The texts compare as platform::SjisCompareNoCase compares them (ASCII letters
// without regard to case, two-byte characters by their bytes). The loader sorts by it,
// and MemorySelector keeps its entries so.
int CompareEntryTexts(std::string_view a, std::string_view b);

// True when an entry's text is the saved text: the same characters, where a character
// CP932 has under two codes matches under either (platform::Cp932SameText), so a text
// saved through UTF-8 (the page, a UTF-8 INI file) or the Windows list finds its entry.
bool SameEntryText(std::string_view entry, std::string_view saved);

// The preset selector as the loader sees it: a list kept sorted by text (equal texts keep
// insertion order), each entry with optional item data.
// The dialog's drop-down list implements it; MemorySelector serves the tests and the
// command line.
class PresetSelector {
 public:
  virtual ~PresetSelector() = default;
  // Inserts text at its sorted place; returns its position, or -1 when refused. An
  // entry inserted before the selected one leaves the selection on the same entry.
  virtual int AddSorted(const char* text) = 0;
  // Attaches item data to a position; false when refused.
  virtual bool SetItemData(int position, PresetChoice* choice) = 0;
  virtual void Select(int position) = 0;
  // The selected position, or -1 when nothing is selected.
  virtual int Selected() const = 0;
  virtual int Count() const = 0;
  // The item data of a position, or null when it has none.
  virtual PresetChoice* ItemData(int position) const = 0;
  // The text of a position (Shift-JIS).
  virtual std::string ItemText(int position) const = 0;
  // Removes every entry; item data is not released.
  virtual void Reset() = 0;
};

// The largest preset file read: 64 MiB. A larger file (or an endless device such as
// /dev/zero) is refused as kErrorTooMany.
constexpr size_t kMaxPresetFileBytes = size_t{64} << 20;

// The most entries a preset file may make (a million), and the most machines it may hold
// (a quarter million, so a million entries fit at four a machine): a file with more is
// refused as kErrorTooMany, so a load stays within about a second and about 300 MB,
// whatever the file's 64 MiB hold.
constexpr size_t kMaxPresetEntries = 1000000;
constexpr size_t kMaxPresetMachines = 250000;

// The most counted elements one machine keeps, and the most warnings one read keeps
// (later ones are only counted).
constexpr size_t kMaxCountedElements = 8;
constexpr size_t kMaxKeptWarnings = 100;

// An extension line (";@...") that was ignored, and why. The reader returns them; the
// caller shows them (the command line on standard error).
enum class WarningKind {
  kBeforeFirstMachine,  // before any machine line
  kUnknownKeyword,
  kMalformed,           // a number field out of form, a label missing or not expected
  kWrongCount,          // not the keyword's count of numbers
  kOutOfRange,          // a number outside what the keyword allows
  kDuplicate,           // the machine has that keyword (and label) already
  kNoSuchElement,       // minGames for a label with no rate line above it
  kTooManyElements,     // beyond kMaxCountedElements
  kRatesTooHigh,        // with this element a game would be a counted one with a chance of 1 or more
  kTooLong,             // longer than one 255-byte piece
};
struct PresetWarning {
  int64_t line = 0;     // 1-based line of the file
  WarningKind kind = WarningKind::kMalformed;
};
struct PresetWarnings {
  std::vector<PresetWarning> kept;  // the first kMaxKeptWarnings, in file order
  int64_t total = 0;                // all of them
};

// One warning as a line of text (UTF-8, no line end): "line 12: ...; the line is ignored".
std::string WarningText(const PresetWarning& warning);

// Reads a preset file's bytes (LoadPresets, the page's chosen file). False when it cannot
// be read (errno tells why) or holds more than kMaxPresetFileBytes (errno EFBIG); bytes
// is then empty.
bool ReadPresetFile(const std::filesystem::path& path, std::string& bytes);

// Where the programs look for the preset file: preset.dat in the program file's folder.
std::filesystem::path PresetFilePath();

// The machines of the loaded preset file. The caller owns one (the dialog keeps it in its
// record, the command line beside its selector) from before LoadPresets until after
// FreePresets; nothing of the presets lives anywhere else, so two loads never share a
// list. The selector entries' PresetChoice records point into it.
struct PresetStore {
  PresetMachine* machines = nullptr;  // file order; empty before a load and after FreePresets

  PresetStore() = default;
  PresetStore(const PresetStore&) = delete;
  PresetStore& operator=(const PresetStore&) = delete;
  // Releases what a missed FreePresets left (the selector's entries are the selector's).
  ~PresetStore();
};

// Reads the preset file at path into the store's machine list and fills the selector
// with one entry "%s設定%d" per machine and distinguishable setting, selecting the entry
// whose text is savedText (SameEntryText; the last such in the file), else the first.
// Returns null on success or one of the fixed error texts (Shift-JIS): kErrorNotFound
// when the file cannot be read and kErrorTooMany when it is larger than
// kMaxPresetFileBytes (both touch neither the store nor the selector), else as
// ParsePresets. Otherwise what the store and selector held before is released first,
// and after an error the list and selector are empty.
// warnings, when given, receives the ignored extension lines (emptied first).
const char* LoadPresets(PresetStore& store, PresetSelector& selector, const std::filesystem::path& path,
                        const char* savedText, PresetWarnings* warnings = nullptr);

// Releases the store's machines and every entry's PresetChoice and empties the selector.
// Harmless on an empty store and selector.
void FreePresets(PresetStore& store, PresetSelector& selector);

// The four texts LoadPresets returns (Shift-JIS; "\n" breaks the message box's lines).
extern const char* const kErrorNotFound;
extern const char* const kErrorDamaged;
extern const char* const kErrorTooMany;
extern const char* const kErrorNoMemory;

// The reader behind LoadPresets, on the file's bytes. Empties the selector (without
// releasing item data), reads the lines and fills it: once the whole file is read, its
// entries are sorted once by CompareEntryTexts (a stable sort, so equal texts stay in
// file order) and added in that order, each with its item data, so a selector that
// inserts at its sorted place only ever appends. On success stores the machine list
// (file order, owned by the caller, release with FreeMachines) in machines and returns
// null. On failure releases everything it made, leaves the selector empty and machines
// null, and returns kErrorDamaged, kErrorTooMany or kErrorNoMemory.
//
// Lines are read as the C library reads the file in text mode with a 256-byte buffer:
// CR LF counts as LF, a Ctrl-Z byte ends the file, a line longer than 255 bytes is taken
// in pieces of 255 bytes, and a NUL byte ends the line's text. Number fields are exactly:
// optional sign, digits with an optional decimal point (at least one digit), optional
// exponent (e or E, optional sign, at least one digit). Numbers are made integers by
// dropping the fraction and held within the 32-bit range. A sub-role name that does
// not fit into roleNames (with its "と") is left out, and so is every later one of the
// same machine, so the list never shows a cut name. A zero denominator gives the rate
// the IEEE quotient (an infinite rate, or NaN for 0/0) without a division by zero; the
// report gives no criterion for such a rate.
// allocationBudget is a test seam: when not negative, only this many PresetMachine or
// PresetChoice allocations of this call succeed; the next ones fail as if memory were
// exhausted.
//
// A skipped line that begins with ";@" is an extension line of the machine line before
// it: ";@KEYWORD[ LABEL],n1,...", with number fields as above. Keywords: "rate LABEL"
// (six denominators), "payout" (six percents), "settings" (six marks 1 or 0, at least
// one 1), "minGames LABEL" (one whole number, for a label of a rate line above) and
// "bet" (one whole number 1..1000). They fill the machine's data and change nothing
// else: the entries, rates and names are those of the file without them. A line that
// cannot be taken is ignored and noted in warnings (when given; emptied first).
const char* ParsePresets(std::string_view bytes, PresetSelector& selector, const char* savedText,
                         PresetMachine*& machines, long long allocationBudget = -1,
                         PresetWarnings* warnings = nullptr);

// Releases a machine list along next and leaves head null.
void FreeMachines(PresetMachine*& head);

}  // namespace presets
