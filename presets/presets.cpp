#include "presets/presets.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_io.h"
#include "platform/program_path.h"
#include "platform/sjis.h"
#include "platform/text.h"

namespace presets {

const char* const kErrorNotFound =
    sj<"プリセットデータのファイル\"preset.dat\"が見付かりません。\n"
       "再インストールしても同様のエラーが出る場合は配布元に連絡して下さい。\n"
       "（データを独自に編集した場合はファイル名を確認して下さい。）">;
const char* const kErrorDamaged =
    sj<"プリセットデータのファイルが破損しています。\n"
       "再インストールしても同様のエラーが出る場合は配布元に連絡して下さい。\n"
       "（データを独自に編集した場合は内容を確認して下さい。）">;
const char* const kErrorTooMany =
    sj<"プリセットデータが多すぎます。\n"
       "再インストールしても同様のエラーが出る場合は配布元に連絡して下さい。\n"
       "（データを独自に編集した場合は内容を確認して下さい。）">;
const char* const kErrorNoMemory = sj<"メモリ不足です。\n">;

int CompareEntryTexts(std::string_view a, std::string_view b) { return platform::SjisCompareNoCase(a, b); }

bool SameEntryText(std::string_view entry, std::string_view saved) { return platform::Cp932SameText(entry, saved); }

bool ReadPresetFile(const std::filesystem::path& path, std::string& bytes) {
  return platform::ReadFileBytes(path, bytes, kMaxPresetFileBytes);
}

std::filesystem::path PresetFilePath() { return platform::ProgramFilePath().parent_path() / "preset.dat"; }

namespace {

// The allocations one parse may still make; negative for no limit (see ParsePresets).
class Allocator {
 public:
  explicit Allocator(long long budget) : budget_(budget) {}
  template <class T>
  T* New() {
    if (budget_ == 0) return nullptr;
    if (budget_ > 0) --budget_;
    return new (std::nothrow) T();
  }

 private:
  long long budget_;
};

// ---------------------------------------------------------------------------------------
// Lines

constexpr size_t kLineBuffer = 256;  // one read takes at most 255 bytes

// Hands out the file's lines the way fgets does in text mode.
class LineReader {
 public:
  explicit LineReader(std::string_view bytes) : bytes_(bytes) {}

  // The next piece, with its LF (if it had one) and cut at a NUL; false at the end.
  bool Next(std::string_view& line) {
    line_ = nextLine_;
    size_t n = 0;
    while (n < kLineBuffer - 1 && pos_ < bytes_.size()) {
      char c = bytes_[pos_];
      if (c == '\x1A') {  // Ctrl-Z: the end of a text-mode file
        pos_ = bytes_.size();
        break;
      }
      if (c == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') {
        ++pos_;
        c = '\n';
      }
      buffer_[n++] = c;
      ++pos_;
      if (c == '\n') break;
    }
    if (n == 0) return false;
    if (buffer_[n - 1] == '\n') ++nextLine_;
    complete_ = buffer_[n - 1] == '\n' || AtLineEnd();
    line = std::string_view(buffer_, strnlen(buffer_, n));
    return true;
  }

  // The 1-based line of the last piece, and whether that piece was the rest of its line.
  int64_t Line() const { return line_; }
  bool Complete() const { return complete_; }

 private:
  // Whether what follows ends the line (a line end or the end of the file).
  bool AtLineEnd() const {
    if (pos_ >= bytes_.size()) return true;
    const char c = bytes_[pos_];
    return c == '\n' || c == '\x1A' || (c == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n');
  }

  std::string_view bytes_;
  size_t pos_ = 0;
  int64_t line_ = 0, nextLine_ = 1;
  bool complete_ = true;
  char buffer_[kLineBuffer] = {};
};

// White space as scanf skips it before a number.
bool IsScanSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The length of the number at the start of t, or 0 when there is none. As scanf reads
// it, an exponent letter without digits is not part of the number: "8e" is 8 and "e".
size_t ScanNumber(std::string_view t) {
  size_t i = 0, digits = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && IsDigit(t[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    size_t j = i + 1, expDigits = 0;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    while (j < t.size() && IsDigit(t[j])) ++j, ++expDigits;
    if (expDigits > 0) i = j;
  }
  return i;
}

constexpr int kMaxNumbers = 13;

struct ParsedLine {
  std::string_view name;
  double numbers[kMaxNumbers] = {};
  int fieldCount = 0;  // the name and the numbers; 0 for a line to be skipped
};

// Parses one trimmed line; false when its number fields are damaged.
bool ParseLine(std::string_view line, ParsedLine& out) {
  out.fieldCount = 0;
  size_t comma = line.find(',');
  out.name = line.substr(0, comma);
  if (out.name.empty() || out.name[0] == ';') return true;  // empty, no name, or a comment
  size_t pos = out.name.size();
  int count = 0;
  while (count < kMaxNumbers && pos < line.size()) {
    if (line[pos] != ',') return false;
    ++pos;
    while (pos < line.size() && IsScanSpace(line[pos])) ++pos;
    size_t len = ScanNumber(line.substr(pos));
    if (len == 0) return false;
    char text[kLineBuffer];
    std::memcpy(text, line.data() + pos, len);
    text[len] = '\0';
    out.numbers[count++] = std::strtod(text, nullptr);
    pos += len;
  }
  out.fieldCount = 1 + count;
  return true;
}

// A number made an integer by dropping its fraction, held within the 32-bit range
// (converting an out-of-range double to an integer would be undefined).
int32_t TruncateToInt32(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

// v / d as IEEE arithmetic gives it, without dividing by zero.
double Quotient(double v, double d) {
  if (d != 0.0) return v / d;
  if (v == 0.0 || std::isnan(v)) return std::numeric_limits<double>::quiet_NaN();
  bool negative = std::signbit(v) != std::signbit(d);
  return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}


// ---------------------------------------------------------------------------------------
// Extension lines

void Warn(PresetWarnings* warnings, int64_t line, WarningKind kind) {
  if (warnings == nullptr) return;
  ++warnings->total;
  if (warnings->kept.size() < kMaxKeptWarnings) warnings->kept.push_back({line, kind});
}

constexpr int kMaxExtensionNumbers = 16;

// One extension line taken apart: ";@KEYWORD[ LABEL],n1,...".
struct ExtensionLine {
  std::string_view keyword, label;
  double numbers[kMaxExtensionNumbers] = {};
  int count = 0;
};

// Parses a trimmed line that begins with ";@"; false when its fields are out of form
// (count is then kMaxExtensionNumbers + 1 for a line of too many numbers).
bool ParseExtension(std::string_view t, ExtensionLine& out) {
  const size_t comma = t.find(',');
  if (comma == std::string_view::npos) return false;
  const std::string_view head = t.substr(2, comma - 2);
  const size_t space = head.find(' ');
  out.keyword = head.substr(0, space);
  if (space != std::string_view::npos) out.label = platform::SjisTrim(head.substr(space + 1));
  size_t pos = comma;
  while (pos < t.size()) {
    if (t[pos] != ',') return false;
    ++pos;
    while (pos < t.size() && IsScanSpace(t[pos])) ++pos;
    const size_t len = ScanNumber(t.substr(pos));
    if (len == 0) return false;
    if (out.count == kMaxExtensionNumbers) {
      out.count = kMaxExtensionNumbers + 1;
      return true;
    }
    char text[kLineBuffer];
    std::memcpy(text, t.data() + pos, len);
    text[len] = '\0';
    out.numbers[out.count++] = std::strtod(text, nullptr);
    pos += len;
  }
  return true;
}

bool AllWithin(const double* v, int n, double low, double high) {
  for (int i = 0; i < n; ++i) {
    if (!(v[i] >= low && v[i] <= high)) return false;
  }
  return true;
}

CountedElement* FindElement(MachineData& d, std::string_view label) {
  for (CountedElement& e : d.elements) {
    if (e.label == label) return &e;
  }
  return nullptr;
}

// Takes one extension line into the machine's data, or says why it is ignored.
std::optional<WarningKind> TakeExtension(std::string_view t, PresetMachine* m, bool complete) {
  if (!complete) return WarningKind::kTooLong;
  if (m == nullptr) return WarningKind::kBeforeFirstMachine;
  ExtensionLine x;
  const bool formed = ParseExtension(t, x);
  struct Keyword {
    const char* name;
    bool labelled;
    int numbers;
  };
  static constexpr Keyword kKeywords[] = {
      {"rate", true, 6}, {"payout", false, 6}, {"settings", false, 6}, {"minGames", true, 1}, {"bet", false, 1}};
  const Keyword* k = nullptr;
  for (const Keyword& candidate : kKeywords) {
    if (x.keyword == candidate.name) k = &candidate;
  }
  if (k == nullptr) return WarningKind::kUnknownKeyword;
  if (!formed || x.label.empty() == k->labelled) return WarningKind::kMalformed;
  if (x.count != k->numbers) return WarningKind::kWrongCount;
  MachineData& d = m->data;
  const std::string_view name = k->name;
  if (name == "rate") {
    // 0 (not published) or a denominator of at least 1.
    for (int i = 0; i < 6; ++i) {
      if (!(x.numbers[i] == 0 || (x.numbers[i] >= 1 && std::isfinite(x.numbers[i])))) return WarningKind::kOutOfRange;
    }
    if (FindElement(d, x.label) != nullptr) return WarningKind::kDuplicate;
    if (d.elements.size() >= kMaxCountedElements) return WarningKind::kTooManyElements;
    // The elements are disjoint events of one game: their chances must leave room for none.
    for (int i = 0; i < 6; ++i) {
      double sum = 0;
      for (const CountedElement& e : d.elements) sum += e.denominators[i] > 0 ? 1 / e.denominators[i] : 0;
      if (x.numbers[i] > 0) sum += 1 / x.numbers[i];
      if (!(sum < 1)) return WarningKind::kRatesTooHigh;
    }
    CountedElement e;
    e.label = std::string(x.label);
    std::copy(x.numbers, x.numbers + 6, e.denominators);
    d.elements.push_back(std::move(e));
  } else if (name == "payout") {
    if (!AllWithin(x.numbers, 6, 0, 1000)) return WarningKind::kOutOfRange;
    if (d.hasPayout) return WarningKind::kDuplicate;
    d.hasPayout = true;
    std::copy(x.numbers, x.numbers + 6, d.payout);
  } else if (name == "settings") {
    bool any = false;
    for (int i = 0; i < 6; ++i) {
      if (x.numbers[i] != 0 && x.numbers[i] != 1) return WarningKind::kOutOfRange;
      any = any || x.numbers[i] == 1;
    }
    if (!any) return WarningKind::kOutOfRange;
    for (int i = 0; i < 6; ++i) d.hasSetting[i] = x.numbers[i] == 1;
  } else if (name == "minGames") {
    if (!AllWithin(x.numbers, 1, 0, 2147483647.0)) return WarningKind::kOutOfRange;
    CountedElement* e = FindElement(d, x.label);
    if (e == nullptr) return WarningKind::kNoSuchElement;
    e->minGames = TruncateToInt32(x.numbers[0]);
  } else {  // bet
    if (!AllWithin(x.numbers, 1, 1, 1000)) return WarningKind::kOutOfRange;
    d.bet = TruncateToInt32(x.numbers[0]);
  }
  return std::nullopt;
}

bool IsExtensionLine(std::string_view t) { return t.size() >= 2 && t[0] == ';' && t[1] == '@'; }

// ---------------------------------------------------------------------------------------
// Machines and entries

const char* NewMachine(const ParsedLine& line, Allocator& allocator, PresetMachine*& created) {
  created = allocator.New<PresetMachine>();
  if (created == nullptr) return kErrorNoMemory;
  std::string_view name = line.name;
  size_t last = platform::SjisCharPrev(name, name.size());
  size_t mark = platform::SjisCharPrev(name, last);
  if (platform::SjisCompareNoCase(name.substr(mark), "NR") == 0) {
    created->noReset = 1;
    name = platform::SjisTrim(name.substr(0, mark));
  }
  size_t n = name.size() < kTextSize - 1 ? name.size() : kTextSize - 1;  // a line piece is shorter
  std::memcpy(created->name, name.data(), n);
  created->name[n] = '\0';
  created->addValue = TruncateToInt32(line.numbers[0]);
  for (int k = 0; k < 6; ++k) created->subtractValues[k] = TruncateToInt32(line.numbers[1 + k]);
  return nullptr;
}

// The entries made from the file, not yet in the selector, in file order. What the
// sort moves is small: a short text is kept in its entry, so sorting reads the texts in
// the order it merges them instead of all over memory; a longer one lies in one shared
// buffer, so a million entries are not a million allocations. Every text is
// NUL-terminated.
struct PendingEntry {
  static constexpr size_t kInline = 23;
  char inlineText[kInline + 1];
  uint32_t length;
  uint32_t index;  // the entry's place in the file: in choices and offsets
};
struct PendingEntries {
  std::vector<PendingEntry> entries;
  std::vector<PresetChoice*> choices;  // owned here until the selector holds one (then null)
  std::vector<size_t> offsets;         // where in texts a text longer than kInline lies
  std::string texts;

  const char* CText(const PendingEntry& e) const {
    return e.length <= PendingEntry::kInline ? e.inlineText : texts.c_str() + offsets[e.index];
  }
  std::string_view Text(const PendingEntry& e) const { return {CText(e), e.length}; }
};

// Makes the entries of a machine whose lines are all read, in setting order.
const char* MakeEntries(const PresetMachine& m, PendingEntries& pending, Allocator& allocator) {
  constexpr auto& kSetting = sj<"設定">;
  const size_t nameLength = strnlen(m.name, kTextSize);
  int runStart = 0;
  for (int k = 1; k < 6; ++k) {
    if (m.subtractValues[k] == m.subtractValues[runStart]) continue;
    runStart = k;
    char text[kTextSize + sizeof kSetting + 1];
    std::memcpy(text, m.name, nameLength);
    std::memcpy(text + nameLength, kSetting, sizeof kSetting - 1);
    const size_t length = nameLength + sizeof kSetting;  // the setting's digit in place of the NUL
    text[length - 1] = static_cast<char>('0' + k + 1);
    text[length] = '\0';
    if (pending.choices.size() >= kMaxPresetEntries) return kErrorTooMany;
    PendingEntry entry{{}, static_cast<uint32_t>(length), static_cast<uint32_t>(pending.choices.size())};
    pending.choices.push_back(nullptr);
    pending.offsets.push_back(pending.texts.size());
    if (length <= PendingEntry::kInline) {
      std::memcpy(entry.inlineText, text, length + 1);
    } else {
      pending.texts.append(text, length + 1);
    }
    pending.entries.push_back(entry);
    PresetChoice* choice = allocator.New<PresetChoice>();
    if (choice == nullptr) return kErrorNoMemory;
    choice->machine = &m;
    choice->setting = k + 1;
    pending.choices.back() = choice;
  }
  return nullptr;
}

// Sorts the entries once and adds them to the selector in that order, selecting the last
// one in file order whose text is the saved one. A selector that keeps its selection on
// its entry (PresetSelector::AddSorted) keeps it through the later additions.
const char* EnterSorted(PendingEntries& pending, PresetSelector& selector, std::string_view saved) {
  std::vector<PendingEntry>& entries = pending.entries;
  size_t chosen = entries.size();  // none
  for (size_t i = 0; i < entries.size(); ++i) {
    if (SameEntryText(pending.Text(entries[i]), saved)) chosen = i;
  }
  std::stable_sort(entries.begin(), entries.end(), [&](const PendingEntry& a, const PendingEntry& b) {
    return CompareEntryTexts(pending.Text(a), pending.Text(b)) < 0;
  });
  for (const PendingEntry& entry : entries) {
    int position = selector.AddSorted(pending.CText(entry));
    if (position < 0) return kErrorTooMany;
    PresetChoice* choice = std::exchange(pending.choices[entry.index], nullptr);
    if (!selector.SetItemData(position, choice)) {
      delete choice;
      return kErrorTooMany;
    }
    if (entry.index == chosen) selector.Select(position);
  }
  return nullptr;
}

// Appends a sub-role name to roleNames unless it (with its "と") does not fit; then
// roleNames is closed to further names of the same machine.
void AppendRoleName(PresetMachine& m, std::string_view name, bool& full) {
  constexpr auto& kJoin = sj<"と">;
  if (full) return;
  size_t used = strnlen(m.roleNames, kTextSize);
  size_t join = used > 0 ? sizeof kJoin - 1 : 0;
  if (used + join + name.size() > kTextSize - 1) {
    full = true;
    return;
  }
  std::memcpy(m.roleNames + used, kJoin, join);
  std::memcpy(m.roleNames + used + join, name.data(), name.size());
  m.roleNames[used + join + name.size()] = '\0';
}

void ReleaseEntries(PresetSelector& selector) {
  for (int i = 0; i < selector.Count(); ++i) delete selector.ItemData(i);
  selector.Reset();
}

// Reads every line into the machine list and the pending entries.
const char* ReadLines(std::string_view bytes, PendingEntries& pending, Allocator& allocator, PresetMachine*& head,
                      PresetWarnings* warnings) {
  PresetMachine** tail = &head;
  PresetMachine* current = nullptr;
  size_t machineCount = 0;
  bool namesFull = false;
  LineReader reader(bytes);
  std::string_view raw;
  while (reader.Next(raw)) {
    ParsedLine line;
    const std::string_view trimmed = platform::SjisTrim(raw);
    if (!ParseLine(trimmed, line)) return kErrorDamaged;
    double a[6], b[6];
    switch (line.fieldCount) {
      case 0:
        if (IsExtensionLine(trimmed)) {
          if (auto problem = TakeExtension(trimmed, current, reader.Complete())) Warn(warnings, reader.Line(), *problem);
        }
        continue;
      case 4:
        for (int k = 0; k < 6; ++k) a[k] = line.numbers[1], b[k] = line.numbers[2];
        break;
      case 14:
        for (int k = 0; k < 6; ++k) a[k] = line.numbers[1 + k], b[k] = line.numbers[7 + k];
        break;
      case 8: {
        if (current != nullptr) {
          if (const char* error = MakeEntries(*current, pending, allocator)) return error;
        }
        if (++machineCount > kMaxPresetMachines) return kErrorTooMany;
        PresetMachine* created = nullptr;
        const char* error = NewMachine(line, allocator, created);
        if (error != nullptr) return error;
        *tail = created;
        tail = &created->next;
        current = created;
        namesFull = false;
        continue;
      }
      default:
        return kErrorDamaged;
    }
    if (current == nullptr) return kErrorDamaged;
    const double v = line.numbers[0];
    for (int k = 0; k < 6; ++k) {
      current->roleRateA[k] += Quotient(v, a[k]);
      current->roleRateB[k] += Quotient(v, b[k]);
    }
    AppendRoleName(*current, line.name, namesFull);
  }
  if (current != nullptr) return MakeEntries(*current, pending, allocator);
  return nullptr;
}

}  // namespace

void FreeMachines(PresetMachine*& head) {
  while (head != nullptr) {
    PresetMachine* next = head->next;
    delete head;
    head = next;
  }
}

const char* ParsePresets(std::string_view bytes, PresetSelector& selector, const char* savedText,
                         PresetMachine*& machines, long long allocationBudget, PresetWarnings* warnings) {
  machines = nullptr;
  if (warnings != nullptr) *warnings = {};
  selector.Reset();
  PresetMachine* head = nullptr;
  PendingEntries pending;
  Allocator allocator(allocationBudget);
  const char* error = nullptr;
  try {
    error = ReadLines(bytes, pending, allocator, head, warnings);
    if (error == nullptr) error = EnterSorted(pending, selector, savedText != nullptr ? savedText : "");
  } catch (const std::bad_alloc&) {
    error = kErrorNoMemory;
  }
  for (PresetChoice* choice : pending.choices) delete choice;  // those the selector does not hold
  if (error != nullptr) {
    ReleaseEntries(selector);
    FreeMachines(head);
    return error;
  }
  if (selector.Selected() < 0 && selector.Count() > 0) selector.Select(0);
  machines = head;
  return nullptr;
}

std::string WarningText(const PresetWarning& warning) {
  const char* why = "";
  switch (warning.kind) {
    case WarningKind::kBeforeFirstMachine: why = "an extension line before the first machine line"; break;
    case WarningKind::kUnknownKeyword: why = "an extension line of an unknown keyword"; break;
    case WarningKind::kMalformed: why = "a malformed extension line"; break;
    case WarningKind::kWrongCount: why = "an extension line with the wrong count of numbers"; break;
    case WarningKind::kOutOfRange: why = "an extension line with a number out of its range"; break;
    case WarningKind::kDuplicate: why = "an extension line the machine has already"; break;
    case WarningKind::kNoSuchElement: why = "minGames for a label with no rate line above it"; break;
    case WarningKind::kTooManyElements: why = "more than 8 counted elements for one machine"; break;
    case WarningKind::kRatesTooHigh: why = "counted elements whose chances in one game add up to 1 or more"; break;
    case WarningKind::kTooLong: why = "an extension line longer than 255 bytes"; break;
  }
  return "line " + std::to_string(warning.line) + ": " + why + "; the line is ignored";
}

PresetStore::~PresetStore() { FreeMachines(machines); }

const char* LoadPresets(PresetStore& store, PresetSelector& selector, const std::filesystem::path& path,
                        const char* savedText, PresetWarnings* warnings) {
  if (warnings != nullptr) *warnings = {};
  std::string bytes;
  if (!ReadPresetFile(path, bytes)) return errno == EFBIG ? kErrorTooMany : kErrorNotFound;
  // A load expects an empty list and selector; whatever a caller left is released first
  // rather than leaked.
  FreePresets(store, selector);
  return ParsePresets(bytes, selector, savedText, store.machines, -1, warnings);
}

void FreePresets(PresetStore& store, PresetSelector& selector) {
  FreeMachines(store.machines);
  ReleaseEntries(selector);
}

}  // namespace presets
