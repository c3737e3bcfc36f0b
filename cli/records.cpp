/*
 * Turns the bytes of a records file into play records and priors, stopping at the first thing out
 * of form. ReadRecords checks from the outside in: JSON, format mark, version, priors, then each
 * record through ReadRecord, whose problem text it passes on. Results gather in local containers
 * and move into file only after the last check, which keeps file unchanged on failure. Members
 * that are not asked for are ignored.
 */
#include "cli/records.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

namespace cli {

namespace {

using nlohmann::json;

// The versions this program reads: 2, and 1, which has no priors and other verdicts.
constexpr int kRecordsVersion = 2;

// Accepts 1 to 64 characters; capital letters and underscores are refused.
bool IsIdentity(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-')) return false;
  }
  return true;
}

// A string member, or false when it is missing or of another type.
bool StringMember(const json& object, const char* name, std::string& out) {
  auto it = object.find(name);
  if (it == object.end() || !it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

// A percent as the page writes it: digits with an optional fraction, strictly between 0
// and 100. Fills probability with percent / 100.
bool ReadPercent(const json& value, double& probability) {
  // The percent must be a JSON string: "12.5" is read, the bare number 12.5 is refused.
  if (!value.is_string()) return false;
  const std::string text = value.get<std::string>();
  // digits counts both sides of the point, so "5." and ".5" pass while "." alone does not. A sign,
  // a space or an exponent stops the scan before the end and is refused.
  size_t i = 0, digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0 || i != text.size()) return false;
  // strtod reads the C locale's decimal point, which the program keeps.
  const double percent = std::strtod(text.c_str(), nullptr);
  // Refuses "0.0" and "100", and also a digit string so long that strtod overflows to infinity.
  // "12.5" passes and gives 0.125.
  if (!(percent > 0 && percent < 100)) return false;
  probability = percent / 100;
  return true;
}

// Returns an empty text when the record is good. On a problem out may be partly filled, so the
// caller must drop it. The message counts records from 1.
std::string ReadRecord(const json& r, size_t at, PlayRecord& out) {
  const std::string where = "record " + std::to_string(at + 1) + ": ";
  if (!r.is_object()) return where + "not an object";
  if (!StringMember(r, "id", out.id) || !IsIdentity(out.id)) return where + "no valid id";
  if (!StringMember(r, "created", out.created)) return where + "no created time";
  if (!StringMember(r, "name", out.name)) return where + "no name";
  auto entry = r.find("entry");
  if (entry == r.end() || !(entry->is_null() || entry->is_string())) return where + "no entry (text or null)";
  // An empty string still counts as an entry; only null clears hasEntry.
  out.hasEntry = entry->is_string();
  if (out.hasEntry) out.entry = entry->get<std::string>();
  if (!StringMember(r, "tally", out.tally)) return where + "no tally";
  // An empty tally passes, as it holds no other mark.
  if (out.tally.find_first_not_of("01") != std::string::npos) return where + "a tally of other marks than 0 and 1";
  auto conflict = r.find("conflict");
  // Optional, unlike the members above: missing or not a boolean, it reads as false.
  out.conflict = conflict != r.end() && conflict->is_boolean() && conflict->get<bool>();
  return {};
}

}  // namespace

std::string ReadRecords(std::string_view bytes, RecordsFile& file) {
  // With exceptions off, a syntax error yields a discarded value, which has to be tested before
  // the document is used.
  const json doc = json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return "not a JSON text (damaged, or not UTF-8)";
  auto format = doc.is_object() ? doc.find("format") : doc.end();
  if (!doc.is_object() || format == doc.end() || *format != "reelbo-records") {
    return "not a records file of reelbo (no \"format\": \"reelbo-records\")";
  }
  auto version = doc.find("version");
  // A version written as 2.0 is a floating-point number in JSON and is refused here.
  if (version == doc.end() || !version->is_number_integer()) return "no format version";
  if (version->get<int64_t>() < 1 || version->get<int64_t>() > kRecordsVersion) {
    return "format version " + version->dump() + " is not known to this program (it reads versions 1 to " +
           std::to_string(kRecordsVersion) + ")";
  }
  std::map<std::string, double> priors;
  if (auto found = doc.find("priors"); found != doc.end()) {
    if (!found->is_object()) return "priors not an object";
    for (const auto& [entry, percent] : found->items()) {
      double p = 0;
      if (entry.empty() || !ReadPercent(percent, p)) return "a prior not of a percent between 0 and 100: " + percent.dump();
      priors[entry] = p;
    }
  }
  auto list = doc.find("records");
  if (list == doc.end() || !list->is_array()) return "no list of records";
  // Sized up front so that each record is filled in place at its index in the list; an empty list
  // is valid and gives no records.
  std::vector<PlayRecord> read(list->size());
  for (size_t i = 0; i < read.size(); ++i) {
    if (std::string problem = ReadRecord((*list)[i], i, read[i]); !problem.empty()) return problem;
  }
  file.records = std::move(read);
  file.priors = std::move(priors);
  return {};
}

}  // namespace cli
