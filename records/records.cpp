/*
 * Turns the bytes of a records file into checked structures and back, and folds lists of records
 * into one canonical list. Reading goes in stages: CheckJson must accept the text before a Reader
 * runs over it, FindMembers then notes the offset of each wanted member, and RecordReader reads
 * the values from those offsets. Writer produces both the indented file and the compact text of
 * RecordText, by which MergedOrder sorts and compares copies of one id, so a change to what Writer
 * emits for a record also changes the merge. Merge and WriteFile both take their order and
 * conflict marks from MergedOrder, and Import ends in Merge.
 */
#include "records/records.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>

#include "records/json.h"

namespace records {

namespace {

using json::Kind;
using json::Reader;

// The largest size_t, which no offset into a text of at most kMaxFileBytes can equal.
constexpr size_t kNowhere = static_cast<size_t>(-1);

// --- Reading ---

bool IsIdentity(std::string_view id) {
  // The length is in bytes, which here are characters, since the loop below admits ASCII alone.
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-')) return false;
  }
  return true;
}

// YYYY-MM-DDTHH:MM:SS.sssZ, by its shape.
bool IsTime(std::string_view t) {
  // A 'd' in the shape stands for one digit and every other character for itself. Ranges are not
  // looked at, so a month of 13 has the right shape.
  static constexpr std::string_view kShape = "dddd-dd-ddTdd:dd:dd.dddZ";
  if (t.size() != kShape.size()) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    if (kShape[i] == 'd' ? !(t[i] >= '0' && t[i] <= '9') : t[i] != kShape[i]) return false;
  }
  return true;
}

// Strips at most two '=' from the end and holds the rest to the base64 alphabet, so a third '=' or
// one in the middle is refused. The length is not held to a multiple of four, and empty text
// passes.
bool IsBase64(std::string_view text) {
  size_t end = text.size();
  for (int pad = 0; pad < 2 && end > 0 && text[end - 1] == '='; ++pad) --end;
  for (size_t i = 0; i < end; ++i) {
    const char c = text[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/')) {
      return false;
    }
  }
  return true;
}

// An empty tally passes too: nothing is found in it that is not 0 or 1. That is the state of a
// record with no trial marked yet.
bool IsTally(std::string_view tally) { return tally.find_first_not_of("01") == std::string_view::npos; }

// The value's text as it stands, on one line and at most about 40 bytes (whole UTF-8
// characters), for a message.
std::string Quoted(std::string_view raw) {
  std::string out;
  size_t i = 0;
  for (; i < raw.size() && out.size() < 40; ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    // A raw object or array may span lines; turning control characters into spaces keeps the
    // message on one line.
    out += c < 0x20 ? ' ' : raw[i];
  }
  // Bytes are left over, so the text was cut, perhaps inside a character. The trailing
  // continuation bytes and then their lead byte are taken off, which also drops a last character
  // that happened to be whole: 40 bytes ending in a complete three-byte character become 37 before
  // the dots.
  if (i < raw.size()) {
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && static_cast<unsigned char>(out.back()) >= 0xC0) out.pop_back();
    out += "...";
  }
  return out;
}

// The positions of an object's members of the given names (the last one of a name, as
// JSON readers take it); kNowhere for a name that is not there. The reader ends past it.
template <size_t N>
void FindMembers(Reader& r, const char* const (&names)[N], size_t (&at)[N], std::string& key) {
  // Names the loop does not meet must keep kNowhere, as the caller's array comes in uninitialized.
  std::fill(std::begin(at), std::end(at), kNowhere);
  r.Enter();
  while (r.NextMember(key)) {
    for (size_t i = 0; i < N; ++i) {
      if (key == names[i]) {
        // A later member of the same name overwrites the offset, which is how the last one wins.
        // Only the place is noted here, so callers can check members in their own order, whatever
        // the order in the file.
        at[i] = r.Position();
        break;
      }
    }
    // The value has to be passed for wanted and unwanted names alike, because NextMember expects
    // to stand after a value.
    r.Skip();
  }
}

// Reads values by offset from one validated text. Offsets handed to it must come from a Reader
// over that same text. key and scratch are buffers reused between calls: each FindMembers
// overwrites key, and each text member read into scratch replaces the one before, so scratch must
// be used before the next read.
struct RecordReader {
  std::string_view text;
  std::string key;
  std::string scratch;

  // A missing member gives kNull just as a written null does; where the two differ, ask Null or
  // Present.
  Kind KindAt(size_t at) const { return at == kNowhere ? Kind::kNull : Reader(text, at).Peek(); }
  bool Present(size_t at) const { return at != kNowhere; }

  bool String(size_t at, std::string& out) {
    if (at == kNowhere || KindAt(at) != Kind::kString) return false;
    Reader(text, at).ReadString(out);
    return true;
  }
  // Looks at the kind first, since ReadCount expects the text of a number. A number that is
  // negative, fractional or too large comes back false, like a missing member.
  bool Count(size_t at, int64_t& n) const {
    if (at == kNowhere || KindAt(at) != Kind::kNumber) return false;
    Reader r(text, at);
    return json::ReadCount(r.RawValue(), n);
  }
  // True only for a null that is written out. A missing member is not null, which makes the
  // members that may be null still required.
  bool Null(size_t at) const { return at != kNowhere && KindAt(at) == Kind::kNull; }

  // The record at r into out; the member it fails on, or nullptr.
  const char* Record(Reader& r, records::Record& out) {
    if (r.Peek() != Kind::kObject) {
      r.Skip();
      return "not an object";
    }
    // The positions in this table are the indices of at[] below, so a name put in the middle
    // shifts all the checks after it; add new names at the end.
    static const char* const kNames[] = {"id",      "created",  "name",  "entry",   "manual",
                                         "method",  "variant",  "readings", "tally", "conflict"};
    size_t at[std::size(kNames)];
    // Moves r past the whole record before anything is checked; the values are then read by fresh
    // Readers at the noted offsets.
    FindMembers(r, kNames, at, key);
    // The checks run in the order of the table and stop at the first failure, so the message names
    // the first bad member even when several are bad.
    if (!String(at[0], out.id) || !IsIdentity(out.id)) return "no valid id";
    if (!String(at[1], out.created) || !IsTime(out.created)) return "no valid created time";
    if (!String(at[2], out.name)) return "no name";
    if (Null(at[3])) {
      out.entry.reset();
    } else if (String(at[3], scratch)) {
      out.entry = scratch;
    } else {
      return "no entry (text or null)";
    }
    if (Null(at[4])) {
      out.manual.reset();
    } else {
      if (!Present(at[4]) || KindAt(at[4]) != Kind::kObject) return "no valid manual values";
      static const char* const kManual[] = {"add", "target", "compared"};
      size_t m[3];
      Reader manual(text, at[4]);
      FindMembers(manual, kManual, m, key);
      // Filled apart and assigned once all three counts have been read, so out.manual never holds
      // a partly read set.
      Manual values;
      if (!Count(m[0], values.add) || !Count(m[1], values.target) || !Count(m[2], values.compared)) {
        return "no valid manual values";
      }
      out.manual = values;
    }
    if (!String(at[5], scratch)) return "no valid method";
    if (scratch == "slomaga") {
      out.method = Method::kSlomaga;
    } else if (scratch == "slogai") {
      out.method = Method::kSlogai;
    } else {
      return "no valid method";
    }
    // A missing variant is neither null nor a string and falls through to the error; only a
    // written null gives kNone.
    if (Null(at[6])) {
      out.variant = Variant::kNone;
    } else if (String(at[6], scratch) && (scratch == "drop" || scratch == "keep")) {
      out.variant = scratch == "drop" ? Variant::kDrop : Variant::kKeep;
    } else {
      return "no valid variant";
    }
    if (!Present(at[7]) || KindAt(at[7]) != Kind::kArray) return "no readings";
    // The caller's record may be a used one, and the loop below only appends.
    out.readings.clear();
    Reader list(text, at[7]);
    list.Enter();
    while (list.NextElement()) {
      if (list.Peek() != Kind::kObject) return "a malformed reading";
      static const char* const kReading[] = {"play", "display", "verdict"};
      size_t m[3];
      // Works on list itself, not on a new Reader, because it must leave list past this reading
      // for the next NextElement.
      FindMembers(list, kReading, m, key);
      Reading reading;
      if (!Count(m[0], reading.play) || !Count(m[1], reading.display) || !String(m[2], scratch)) {
        return "a malformed reading";
      }
      if (scratch == "judge") {
        reading.verdict = Verdict::kJudge;
      } else if (scratch == "notYet") {
        reading.verdict = Verdict::kNotYet;
      } else if (scratch == "target") {
        reading.verdict = Verdict::kTarget;
      } else if (scratch == "compared") {
        reading.verdict = Verdict::kCompared;
      } else {
        return "a malformed reading";
      }
      out.readings.push_back(reading);
    }
    if (!String(at[8], out.tally) || !IsTally(out.tally)) return "no valid tally";
    // The one optional member: missing, or any value but true, counts as no conflict and is not an
    // error. MergedOrder works the marks out anew in any case.
    out.conflict = Present(at[9]) && KindAt(at[9]) == Kind::kTrue;
    return nullptr;
  }

  // The array of records at r into out.
  ReadError List(Reader& r, std::vector<records::Record>& out) {
    ReadError error;
    r.Enter();
    while (r.NextElement()) {
      // Inside this struct Record names the method, so the type has to be written with its
      // namespace.
      records::Record record;
      if (const char* what = Record(r, record); what != nullptr) {
        error.problem = Problem::kBadRecord;
        // Every record before this one has been appended, so the size plus one is its place
        // counted from 1: with two read, the bad one is record 3. This needs out to be empty at
        // the start, as both callers have it.
        error.at = out.size() + 1;
        error.what = what;
        return error;
      }
      out.push_back(std::move(record));
    }
    return error;
  }
};

ReadError Failure(Problem problem) {
  ReadError error;
  error.problem = problem;
  return error;
}

// Checks the JSON text; on failure the error, else kNone.
ReadError CheckJson(std::string_view& bytes) {
  ReadError error;
  // The size is tested first, so an oversized text costs no scan.
  if (bytes.size() > kMaxFileBytes) {
    error.problem = Problem::kTooLarge;
    return error;
  }
  // bytes is the caller's own view, so the mark is gone for the Readers the caller makes
  // afterwards as well, and all offsets count from behind it.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);  // a byte order mark
  size_t errorAt = 0;
  bool badUtf8 = false;
  if (!json::IsValid(bytes, &errorAt, &badUtf8)) {
    // badUtf8 speaks only of the first wrong byte. A file in another encoding may break JSON's
    // grammar before its first bad sequence, so the whole text is checked again to report the
    // encoding as the cause.
    error.problem = badUtf8 || !json::IsUtf8(bytes) ? Problem::kNotUtf8 : Problem::kNotJson;
    error.at = errorAt;
  }
  return error;
}

}  // namespace

// Checks from the outside in: JSON, then format, version, settings, priors and records. The format
// comes before the version so that some other JSON object is reported as no records file rather
// than as one without a version.
ReadError ReadFile(std::string_view bytes, RecordsFile& file) {
  ReadError error = CheckJson(bytes);
  if (error.problem != Problem::kNone) return error;
  Reader r(bytes);
  if (r.Peek() != Kind::kObject) return Failure(Problem::kNotRecordsFile);
  static const char* const kNames[] = {"format", "version", "ini", "presetFile", "priors", "records"};
  size_t at[std::size(kNames)];
  RecordReader reader{bytes, {}, {}};
  FindMembers(r, kNames, at, reader.key);
  std::string text;
  if (!reader.String(at[0], text) || text != "reelbo-records") return Failure(Problem::kNotRecordsFile);
  // Everything is gathered here and moved into file in the last step, which is what leaves file
  // untouched when a check fails.
  RecordsFile read;
  int64_t version = 0;
  if (reader.KindAt(at[1]) != Kind::kNumber || !reader.Present(at[1])) return Failure(Problem::kNoVersion);
  // A number that is not whole fails in Count and lands here too: 2.5 is reported as an unknown
  // version, with its text, while 2.0 reads as 2.
  if (!reader.Count(at[1], version) || version < kOldestVersion || version > kVersion) {
    error.problem = Problem::kUnknownVersion;
    error.value = Quoted(Reader(bytes, at[1]).RawValue());
    return error;
  }
  read.version = static_cast<int>(version);
  // Null leaves the optional empty. A missing member is not null, so it fails in String and is
  // refused as bad settings.
  for (auto [where, member] : {std::pair{at[2], &read.ini}, std::pair{at[3], &read.presetFile}}) {
    if (reader.Null(where)) continue;
    if (!reader.String(where, text) || !IsBase64(text)) return Failure(Problem::kBadSettings);
    *member = text;
  }
  // Version 1 has no priors; null stands for none as well.
  if (reader.Present(at[4]) && !reader.Null(at[4])) {
    if (reader.KindAt(at[4]) != Kind::kObject) return Failure(Problem::kBadPriors);
    // The map sorts the entries by their bytes, which for UTF-8 is code-point order, and lets the
    // last of two equal entries win, as FindMembers does for names.
    std::map<std::string, std::string> priors;
    Reader p(bytes, at[4]);
    p.Enter();
    std::string entry;
    while (p.NextMember(entry)) {
      double percent = 0;
      // Noted before ReadString moves p on, so that the error can quote the value as it stands in
      // the file.
      const size_t value = p.Position();
      // The comma reads the string into text and then tests it. percent is needed only for the
      // test; what is stored is the text, so a prior of "12.50" is written back as "12.50".
      const bool good = p.Peek() == Kind::kString && (p.ReadString(text), ReadPercent(text, percent));
      if (!good || entry.empty()) {
        error.problem = Problem::kBadPrior;
        error.value = Quoted(Reader(bytes, value).RawValue());
        return error;
      }
      priors[entry] = text;
    }
    read.priors.assign(priors.begin(), priors.end());
  }
  if (!reader.Present(at[5]) || reader.KindAt(at[5]) != Kind::kArray) return Failure(Problem::kNoRecords);
  Reader list(bytes, at[5]);
  if (error = reader.List(list, read.records); error.problem != Problem::kNone) return error;
  file = std::move(read);
  return {};
}

// Takes the same path as ReadFile, but the array is the whole text and there is no version to
// check. records is replaced only at success.
ReadError ReadRecordList(std::string_view bytes, std::vector<Record>& records) {
  ReadError error = CheckJson(bytes);
  if (error.problem != Problem::kNone) return error;
  Reader r(bytes);
  if (r.Peek() != Kind::kArray) return Failure(Problem::kNoRecords);
  RecordReader reader{bytes, {}, {}};
  std::vector<Record> read;
  if (error = reader.List(r, read); error.problem != Problem::kNone) return error;
  records = std::move(read);
  return {};
}

// The size in the text for kTooLarge is written by hand and has to follow kMaxFileBytes. Without a
// default case, a compiler can warn when a new Problem has no text here.
std::string ProblemText(const ReadError& e) {
  switch (e.problem) {
    case Problem::kNone: return {};
    case Problem::kTooLarge: return "larger than 64 MiB";
    case Problem::kNotUtf8: return "not a JSON text (not UTF-8)";
    case Problem::kNotJson: return "not a JSON text (damaged at byte " + std::to_string(e.at) + ")";
    case Problem::kNotRecordsFile: return "not a records file of reelbo (no \"format\": \"reelbo-records\")";
    case Problem::kNoVersion: return "no format version";
    case Problem::kUnknownVersion:
      return "format version " + e.value + " is not known to this program (it reads versions " +
             std::to_string(kOldestVersion) + " to " + std::to_string(kVersion) + ")";
    case Problem::kBadSettings: return "the settings or the preset file neither null nor base64";
    case Problem::kBadPriors: return "priors not an object";
    case Problem::kBadPrior: return "a prior not of a percent between 0 and 100: " + e.value;
    case Problem::kNoRecords: return "no list of records";
    case Problem::kBadRecord: return "record " + std::to_string(e.at) + ": " + e.what;
  }
  return {};
}

// Says less than ProblemText: the byte offset, the failing member and the bad prior's value are
// left out, and both errors about priors share one sentence.
std::string ProblemTextJa(const ReadError& e) {
  switch (e.problem) {
    case Problem::kNone: return {};
    case Problem::kTooLarge: return "記録ファイルが大きすぎます（64MiBまで）。";
    case Problem::kNotUtf8: return "記録ファイルとして読めません（UTF-8ではありません）。";
    case Problem::kNotJson: return "記録ファイルとして読めません（JSONではありません）。";
    case Problem::kNotRecordsFile: return "リール坊の記録ファイルではありません。";
    case Problem::kNoVersion: return "記録ファイルが壊れています（形式の版）。";
    case Problem::kUnknownVersion: return "この記録ファイルの形式（版" + e.value + "）には対応していません。";
    case Problem::kBadSettings: return "記録ファイルが壊れています（設定）。";
    case Problem::kBadPriors:
    case Problem::kBadPrior: return "記録ファイルが壊れています（事前確率）。";
    case Problem::kNoRecords: return "記録ファイルが壊れています（記録）。";
    case Problem::kBadRecord: return "記録ファイルが壊れています（" + std::to_string(e.at) + "件目の記録）。";
  }
  return {};
}

// --- Percents and tallies ---

bool ReadPercent(std::string_view text, double& percent) {
  // Longer texts than any percent a player gives are refused before strtod, whose time
  // grows with the digits.
  if (text.empty() || text.size() > 64) return false;
  // digits counts both sides of the point, so "12." and ".5" pass while "." does not. The scan
  // also shuts out what strtod would accept on its own, such as signs, exponents, leading spaces,
  // hexadecimal and "inf".
  size_t i = 0, digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0 || i != text.size()) return false;
  // strtod reads the C locale's decimal point, which the programs keep.
  const std::string copy(text);
  // strtod needs a terminating zero, which a string_view does not promise; hence the copy.
  const double value = std::strtod(copy.c_str(), nullptr);
  // Tested on the rounded value: "0.00" is refused, and so is "99." followed by sixty nines, which
  // rounds to 100.
  if (!(value > 0 && value < 100)) return false;
  percent = value;
  return true;
}

bool PriorProbability(std::string_view percent, double& p) {
  double value = 0;
  if (!ReadPercent(percent, value)) return false;
  p = value / 100;
  return true;
}

// Trims the ends, maps full-width characters to ASCII and leaves the verdict to ReadPercent. The
// digits stay as typed, so "05.0" comes back as "05.0".
std::optional<std::string> TypedPercent(std::string_view text) {
  // Spaces around it: ASCII white space, U+00A0 and the ideographic space U+3000.
  const auto spaceAt = [&](size_t i, bool back) -> size_t {
    // Returns the length in bytes of the space that starts at i or, with back, ends just before i;
    // 0 when there is none.
    const std::string_view rest = back ? text.substr(0, i) : text.substr(i);
    for (std::string_view space : {"\xE3\x80\x80", "\xC2\xA0"}) {
      if (back ? rest.ends_with(space) : rest.starts_with(space)) return space.size();
    }
    // The 'x' stands for the missing character at either end of the text; it is no space, so
    // trimming stops there.
    const char c = back ? (i > 0 ? text[i - 1] : 'x') : (i < text.size() ? text[i] : 'x');
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' ? 1 : 0;
  };
  size_t from = 0, to = text.size();
  // A text of nothing but spaces ends with from equal to to, leaves ascii empty and is refused by
  // ReadPercent.
  for (size_t n; from < to && (n = spaceAt(from, false)) > 0;) from += n;
  for (size_t n; to > from && (n = spaceAt(to, true)) > 0;) to -= n;
  std::string ascii;
  for (size_t i = from; i < to; ++i) {
    // Full-width digits U+FF10..U+FF19 (EF BC 90..99) and the full stop U+FF0E (EF BC 8E).
    if (to - i >= 3 && text[i] == '\xEF' && text[i + 1] == '\xBC') {
      const unsigned char c = static_cast<unsigned char>(text[i + 2]);
      if (c >= 0x90 && c <= 0x99) {
        // The bytes EF BC 92 give '0' + 2, which is '2'. Adding 2 to i here and 1 in the loop
        // header passes all three bytes.
        ascii += static_cast<char>('0' + (c - 0x90));
        i += 2;
        continue;
      }
      if (c == 0x8E) {
        ascii += '.';
        i += 2;
        continue;
      }
    }
    // Anything else goes through unchanged, a space in the middle included, and makes ReadPercent
    // refuse the text.
    ascii += text[i];
  }
  double percent = 0;
  if (!ReadPercent(ascii, percent)) return std::nullopt;
  return ascii;
}

int64_t TallyHits(std::string_view tally) { return std::count(tally.begin(), tally.end(), '1'); }

// --- Writing ---

const char* MethodText(Method method) { return method == Method::kSlogai ? "slogai" : "slomaga"; }

const char* VariantText(Variant variant) {
  switch (variant) {
    case Variant::kDrop: return "drop";
    case Variant::kKeep: return "keep";
    case Variant::kNone: break;
  }
  return nullptr;
}

const char* VerdictText(Verdict verdict) {
  switch (verdict) {
    case Verdict::kJudge: return "judge";
    case Verdict::kNotYet: return "notYet";
    case Verdict::kTarget: return "target";
    case Verdict::kCompared: return "compared";
  }
  return "judge";
}

namespace {

// JSON as the page's JSON.stringify(value, null, 2) writes it (indent > 0), or compact:
// members on lines of their own, indented two spaces a level, "name": value.
struct Writer {
  // Writes only by appending to the caller's string, which must outlive the Writer.
  std::string& out;
  bool pretty;

  void Line(int level) {
    // Writing nothing in compact form lets the same calls produce both layouts. Indented, level 2
    // gives a line end and four spaces.
    if (!pretty) return;
    out += '\n';
    out.append(static_cast<size_t>(level) * 2, ' ');
  }
  // The name of a member at level; first: the object's first member.
  void Name(std::string_view name, int level, bool first) {
    // The comma goes before each member but the first, so the caller has to pass first correctly;
    // nothing here keeps track of it.
    if (!first) out += ',';
    Line(level);
    json::AppendString(name, out);
    out += pretty ? ": " : ":";
  }
  void String(std::string_view name, std::string_view value, int level, bool first = false) {
    Name(name, level, first);
    json::AppendString(value, out);
  }
  void OptionalString(const char* name, const std::optional<std::string>& value, int level, bool first = false) {
    Name(name, level, first);
    if (value) {
      json::AppendString(*value, out);
    } else {
      // The member is written even without a value, since the reader refuses a record or file that
      // lacks it.
      out += "null";
    }
  }
  void Number(const char* name, int64_t value, int level, bool first = false) {
    Name(name, level, first);
    out += std::to_string(value);
  }

  // conflict: whether the record is written marked as in conflict.
  void Record(const records::Record& r, int level, bool conflict) {
    // level is that of the opening brace, which goes where the output stands; the caller has
    // already started the line. Members lie one level deeper.
    out += '{';
    String("id", r.id, level + 1, true);
    String("created", r.created, level + 1);
    String("name", r.name, level + 1);
    OptionalString("entry", r.entry, level + 1);
    Name("manual", level + 1, false);
    if (r.manual) {
      out += '{';
      Number("add", r.manual->add, level + 2, true);
      Number("target", r.manual->target, level + 2);
      Number("compared", r.manual->compared, level + 2);
      Line(level + 1);
      out += '}';
    } else {
      out += "null";
    }
    String("method", MethodText(r.method), level + 1);
    Name("variant", level + 1, false);
    if (const char* variant = VariantText(r.variant)) {
      json::AppendString(variant, out);
    } else {
      out += "null";
    }
    Name("readings", level + 1, false);
    out += '[';
    for (size_t i = 0; i < r.readings.size(); ++i) {
      if (i > 0) out += ',';
      Line(level + 2);
      out += '{';
      Number("play", r.readings[i].play, level + 3, true);
      Number("display", r.readings[i].display, level + 3);
      String("verdict", VerdictText(r.readings[i].verdict), level + 3);
      Line(level + 2);
      out += '}';
    }
    // An empty list stays "[]" on one line.
    if (!r.readings.empty()) Line(level + 1);
    out += ']';
    String("tally", r.tally, level + 1);
    // Written only when true, as the reader takes a missing mark for false.
    if (conflict) {
      Name("conflict", level + 1, false);
      out += "true";
    }
    Line(level);
    out += '}';
  }
};

// The members a record shares with every state it went through.
bool SameRecord(const Record& a, const Record& b) {
  // variant, readings and tally are left out because they change as a record goes on; IsOlderState
  // compares those itself.
  return a.id == b.id && a.created == b.created && a.name == b.name && a.entry == b.entry && a.manual == b.manual &&
         a.method == b.method;
}

// More copies of one record than this are not searched for older states (each is compared
// with each): they stay, in conflict.
constexpr size_t kMaxCopiesCompared = 16;

}  // namespace

std::string RecordText(const Record& record) {
  std::string out;
  // The mark is left out so that copies differing in nothing else have equal text and fold into
  // one in MergedOrder.
  Writer{out, false}.Record(record, 0, false);
  return out;
}

bool IsOlderState(const Record& older, const Record& newer) {
  if (!SameRecord(older, newer)) return false;
  if (older.variant != Variant::kNone && older.variant != newer.variant) return false;
  // This also guards std::equal below, which reads as many readings from newer as older has.
  if (older.tally.size() > newer.tally.size() || older.readings.size() > newer.readings.size()) return false;
  // One list must be strictly shorter, so a record is not older than itself and no two records are
  // each older than the other. With equal readings, tally "01" is older than "011", but not than
  // "001", where it is no prefix.
  if (older.tally.size() == newer.tally.size() && older.readings.size() == newer.readings.size()) return false;
  return newer.tally.starts_with(older.tally) &&
         std::equal(older.readings.begin(), older.readings.end(), newer.readings.begin());
}

namespace {

// The records Merge keeps, as (index, conflict) in the merged order.
std::vector<std::pair<size_t, bool>> MergedOrder(const std::vector<Record>& records) {
  // By id first; the texts, which order and compare the copies of one id, are made only
  // for ids held more than once.
  std::vector<size_t> order(records.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Sorts indices and leaves the records in place. Equal ids may come out in either order here;
  // their texts settle it below.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return records[a].id < records[b].id; });
  std::vector<std::pair<size_t, bool>> kept;
  kept.reserve(order.size());
  std::vector<std::pair<std::string, size_t>> copies;  // text, index
  for (size_t from = 0; from < order.size();) {
    size_t to = from + 1;
    while (to < order.size() && records[order[to]].id == records[order[from]].id) ++to;
    // A record alone under its id is unmarked, whatever mark it came with.
    if (to - from == 1) {
      kept.emplace_back(order[from], false);
      from = to;
      continue;
    }
    copies.clear();
    for (size_t i = from; i < to; ++i) copies.emplace_back(RecordText(records[order[i]]), order[i]);
    std::sort(copies.begin(), copies.end());
    // Equal texts stand side by side after the sort, and the first of them stays.
    copies.erase(std::unique(copies.begin(), copies.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                 copies.end());
    std::vector<bool> older(copies.size(), false);
    // Each copy is tested against all others, dropped ones included, which does no harm since
    // being older carries along a chain: of tallies "0", "01" and "011", all else equal, only the
    // last stays. Above the limit the loop does not run and nothing is dropped.
    for (size_t i = 0; i < copies.size() && copies.size() <= kMaxCopiesCompared; ++i) {
      for (size_t j = 0; j < copies.size() && !older[i]; ++j) {
        older[i] = j != i && IsOlderState(records[copies[i].second], records[copies[j].second]);
      }
    }
    const size_t first = kept.size();
    for (size_t i = 0; i < copies.size(); ++i) {
      if (!older[i]) kept.emplace_back(copies[i].second, false);
    }
    // Whether there is a conflict is known only once all survivors of the id are in, so the marks
    // are set afterwards: two or more left, and each is marked.
    for (size_t i = first; i < kept.size(); ++i) kept[i].second = kept.size() - first > 1;
    from = to;
  }
  return kept;
}

}  // namespace

std::vector<Record> Merge(std::vector<Record> records) {
  std::vector<Record> merged;
  const std::vector<std::pair<size_t, bool>> kept = MergedOrder(records);
  merged.reserve(kept.size());
  for (const auto& [index, conflict] : kept) {
    // Each index occurs once in kept, so no record is moved from twice.
    merged.push_back(std::move(records[index]));
    merged.back().conflict = conflict;
  }
  return merged;
}

std::string WriteFile(const RecordsFile& file) {
  // Yields indices and marks only, so file stays as it is and its records are not copied; the
  // marks written are these, not the stored ones.
  const std::vector<std::pair<size_t, bool>> merged = MergedOrder(file.records);
  std::map<std::string, std::string> priors(file.priors.begin(), file.priors.end());
  std::string out;
  Writer w{out, true};
  out += '{';
  w.String("format", "reelbo-records", 1, true);
  // The constant, not file.version: a file read as version 1 is written in the current version.
  w.Number("version", kVersion, 1);
  w.OptionalString("ini", file.ini, 1);
  w.OptionalString("presetFile", file.presetFile, 1);
  w.Name("priors", 1, false);
  out += '{';
  bool first = true;
  for (const auto& [entry, percent] : priors) {
    w.String(entry, percent, 2, first);
    first = false;
  }
  // As with lists, an empty object stays "{}".
  if (!priors.empty()) w.Line(1);
  out += '}';
  w.Name("records", 1, false);
  out += '[';
  for (size_t i = 0; i < merged.size(); ++i) {
    if (i > 0) out += ',';
    w.Line(2);
    w.Record(file.records[merged[i].first], 2, merged[i].second);
  }
  if (!merged.empty()) w.Line(1);
  out += "]\n}\n";
  return out;
}

std::string WriteRecordList(const std::vector<Record>& records) {
  std::string out = "[";
  Writer w{out, false};
  for (size_t i = 0; i < records.size(); ++i) {
    if (i > 0) out += ',';
    // Unlike WriteFile, this merges nothing and writes the stored mark, so a list from Merge keeps
    // its marks.
    w.Record(records[i], 0, records[i].conflict);
  }
  out += ']';
  return out;
}

Imported Import(const RecordsFile& state, const RecordsFile& incoming) {
  Imported result;
  RecordsFile& next = result.file;
  next.ini = state.ini ? state.ini : incoming.ini;
  next.presetFile = state.presetFile ? state.presetFile : incoming.presetFile;
  // Both sides must hold a value for it to differ; where one has none, there is nothing to ask
  // about.
  result.iniDiffers = state.ini && incoming.ini && *state.ini != *incoming.ini;
  result.presetFileDiffers = state.presetFile && incoming.presetFile && *state.presetFile != *incoming.presetFile;
  std::map<std::string, std::string> priors(state.priors.begin(), state.priors.end());
  // emplace does nothing for an entry that is already there, so with 25 in state and 30 incoming,
  // 25 stays. Unlike the settings, such a difference is not reported.
  for (const auto& [entry, percent] : incoming.priors) priors.emplace(entry, percent);
  next.priors.assign(priors.begin(), priors.end());
  std::vector<Record> all = state.records;
  all.insert(all.end(), incoming.records.begin(), incoming.records.end());
  // Merge folds equal copies and drops older states, so importing the same file again adds no
  // records.
  next.records = Merge(std::move(all));
  return result;
}

}  // namespace records
