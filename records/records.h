// The records file (docs/records.md): what a player observed at the machine, the page's
// settings and preset file, and the judge panel's priors. This module is the file's one
// reader and writer, for the page and the command line alike: bytes in, a plain record
// out, checked; the canonical order and the merge of two files; bytes out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace records {

// The version written; versions 1 and 2 are read.
constexpr int kVersion = 2;
constexpr int kOldestVersion = 1;

// The largest file read: 64 MiB, the command line's bound on every file it reads.
constexpr size_t kMaxFileBytes = size_t{64} << 20;

enum class Method { kSlomaga, kSlogai };
enum class Variant { kNone, kDrop, kKeep };  // kNone: no reading taken (null)
// kTarget and kCompared are the verdicts of files of version 1, kept as they stand.
enum class Verdict { kJudge, kNotYet, kTarget, kCompared };

struct Manual {
  int64_t add = 0;
  int64_t target = 0;
  int64_t compared = 0;
  bool operator==(const Manual&) const = default;
};

struct Reading {
  int64_t play = 0;
  int64_t display = 0;
  Verdict verdict = Verdict::kJudge;
  bool operator==(const Reading&) const = default;
};

// One play record. Members a later version adds (the games and counts of the machine's
// elements, a hall prior) go at the end, each with a value that means "absent" by default
// (std::optional, an empty list), so that a record of an older file reads and writes as
// before: a member is read in records.cpp's RecordReader (its name in the table of
// members, its check in the order of the table), written by its Writer after `tally`, and
// compared by IsOlderState where it changes as the record goes on.
struct Record {
  std::string id;       // 1 to 64 of 0-9 a-z -
  std::string created;  // YYYY-MM-DDTHH:MM:SS.sssZ
  std::string name;
  std::optional<std::string> entry;  // the preset entry's text (UTF-8); none for manual input
  std::optional<Manual> manual;
  Method method = Method::kSlomaga;
  Variant variant = Variant::kNone;
  std::vector<Reading> readings;  // ascending by play
  std::string tally;              // '1' the sub-role appeared, '0' it did not, in the order marked
  bool conflict = false;          // another, different record shares the id
};

// A file's contents. ini and presetFile are base64 text as the file holds them (none for
// null); priors are (entry, percent text) in code-point order of the entries, one each.
struct RecordsFile {
  int version = kVersion;  // as read; a file written is always of kVersion
  std::optional<std::string> ini;
  std::optional<std::string> presetFile;
  std::vector<std::pair<std::string, std::string>> priors;
  std::vector<Record> records;
};

// What is wrong with a file that is refused.
enum class Problem {
  kNone,
  kTooLarge,         // more than kMaxFileBytes
  kNotUtf8,          // a byte that is no part of a UTF-8 character
  kNotJson,          // not one JSON text
  kNotRecordsFile,   // no object with "format": "reelbo-records"
  kNoVersion,        // no version, or one that is no number
  kUnknownVersion,   // a version this program does not read
  kBadSettings,      // ini or presetFile neither null nor base64
  kBadPriors,        // priors not an object
  kBadPrior,         // a prior that is no percent strictly between 0 and 100
  kNoRecords,        // records not a list
  kBadRecord,        // a record (at) with a missing or malformed member (what)
};

struct ReadError {
  Problem problem = Problem::kNone;
  size_t at = 0;      // kBadRecord: the record's place in the file, from 1; kNotJson: the byte offset
  const char* what = "";  // kBadRecord: the member, in English ("no valid tally")
  std::string value;  // kUnknownVersion, kBadPrior: the value as it stands, cut to a line
};

// Reads a records file of at most kMaxFileBytes. On success fills file (records in the file's order, priors sorted)
// and returns a ReadError of kNone; otherwise returns what is wrong, file unchanged. Memory
// and time are linear in the size of the bytes.
ReadError ReadFile(std::string_view bytes, RecordsFile& file);

// Reads a list of records alone (a JSON array of records, as the page keeps them); the
// same checks as ReadFile's records, the same errors.
ReadError ReadRecordList(std::string_view bytes, std::vector<Record>& records);

// The error as one line of English for the command line, and as the page says it.
std::string ProblemText(const ReadError& error);
std::string ProblemTextJa(const ReadError& error);

// The prior's rule: a percent as the file holds it, digits with an optional fraction
// ("25", "12.5", ".5", "12."), strictly between 0 and 100. Fills percent with its value.
bool ReadPercent(std::string_view text, double& percent);
// The probability a prior's percent text stands for, percent / 100 as the judge panel
// divides it; false (p unchanged) when the text is no percent.
bool PriorProbability(std::string_view percent, double& p);
// A percent as a player types it: half- or full-width digits and point, spaces around
// it. Returns the percent as the file holds it (ASCII), or nothing.
std::optional<std::string> TypedPercent(std::string_view text);

// The number of trials of a tally in which the sub-role appeared.
int64_t TallyHits(std::string_view tally);

// The records together in the canonical order: sorted by id, then by their text (below);
// each record once; a record whose tally and readings are a prefix of another's of the
// same id, the rest alike, dropped as an older state of it; the records that still share
// an id marked conflict, the others not. The result depends only on the set of records
// given, not on their order or their conflict marks.
std::vector<Record> Merge(std::vector<Record> records);

// Whether older is an earlier state of newer: the same id, time, name, inputs and method;
// older's tally and readings prefixes of newer's, and one of them shorter; older's
// variant newer's or none.
bool IsOlderState(const Record& older, const Record& newer);

// The text of a record that orders and compares records: its JSON, compact, members in
// the file's order, without the conflict mark.
std::string RecordText(const Record& record);

// The bytes of the file: JSON with two-space indentation and a line end at its end, of
// kVersion, the records merged (Merge) and the priors in code-point order.
std::string WriteFile(const RecordsFile& file);
// A list of records as JSON (compact), in the order given, with their conflict marks.
std::string WriteRecordList(const std::vector<Record>& records);

// An import of incoming into state (docs/records.md): the records merged; the settings
// and the preset file taken from incoming only where state has none, and so the prior of
// each entry. iniDiffers and presetFileDiffers say that incoming holds its own, different
// from state's, for the page to ask whether to take it instead.
struct Imported {
  RecordsFile file;
  bool iniDiffers = false;
  bool presetFileDiffers = false;
};
Imported Import(const RecordsFile& state, const RecordsFile& incoming);

// The texts of the enums as the file writes them.
const char* MethodText(Method method);
const char* VariantText(Variant variant);  // nullptr for kNone
const char* VerdictText(Verdict verdict);

}  // namespace records
