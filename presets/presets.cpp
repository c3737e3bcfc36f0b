#include "presets/presets.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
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
    line = std::string_view(buffer_, strnlen(buffer_, n));
    return true;
  }

 private:
  std::string_view bytes_;
  size_t pos_ = 0;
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
    if (pending.choices.size() >= UINT32_MAX) return kErrorTooMany;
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
const char* ReadLines(std::string_view bytes, PendingEntries& pending, Allocator& allocator, PresetMachine*& head) {
  PresetMachine** tail = &head;
  PresetMachine* current = nullptr;
  bool namesFull = false;
  LineReader reader(bytes);
  std::string_view raw;
  while (reader.Next(raw)) {
    ParsedLine line;
    if (!ParseLine(platform::SjisTrim(raw), line)) return kErrorDamaged;
    double a[6], b[6];
    switch (line.fieldCount) {
      case 0:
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
                         PresetMachine*& machines, long long allocationBudget) {
  machines = nullptr;
  selector.Reset();
  PresetMachine* head = nullptr;
  PendingEntries pending;
  Allocator allocator(allocationBudget);
  const char* error = nullptr;
  try {
    error = ReadLines(bytes, pending, allocator, head);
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

PresetStore::~PresetStore() { FreeMachines(machines); }

const char* LoadPresets(PresetStore& store, PresetSelector& selector, const std::filesystem::path& path,
                        const char* savedText) {
  std::string bytes;
  if (!ReadPresetFile(path, bytes)) return errno == EFBIG ? kErrorTooMany : kErrorNotFound;
  // A load expects an empty list and selector; whatever a caller left is released first
  // rather than leaked.
  FreePresets(store, selector);
  return ParsePresets(bytes, selector, savedText, store.machines);
}

void FreePresets(PresetStore& store, PresetSelector& selector) {
  FreeMachines(store.machines);
  ReleaseEntries(selector);
}

}  // namespace presets
