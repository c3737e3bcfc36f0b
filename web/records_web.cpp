// The page's calls into the records module (records/records.h): the page hands texts in
// (UTF-8, in memory it allocated) and takes texts out; every rule of the records file is
// the module's. Each text returned is valid until the next call of this file.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "records/json.h"
#include "records/records.h"

namespace {

std::string gOut;

std::string_view Text(const char* bytes, int length) {
  return length > 0 ? std::string_view(bytes, static_cast<size_t>(length)) : std::string_view();
}

const char* Problem(const records::ReadError& error) {
  gOut = "{\"problem\":";
  records::json::AppendString(records::ProblemTextJa(error), gOut);
  gOut += '}';
  return gOut.c_str();
}

// The file's JSON without its line end, as a member's value.
std::string FileValue(const records::RecordsFile& file) {
  std::string text = records::WriteFile(file);
  text.pop_back();
  return text;
}

}  // namespace

extern "C" {

// Reads the bytes of a records file: {"file": the file as this program writes it (its
// records merged)} or {"problem": what the page says}.
EMSCRIPTEN_KEEPALIVE const char* reelbo_records_read(const char* bytes, int length) {
  if (length < 0) {
    records::ReadError tooLarge;
    tooLarge.problem = records::Problem::kTooLarge;
    return Problem(tooLarge);
  }
  records::RecordsFile file;
  if (records::ReadError e = records::ReadFile(Text(bytes, length), file); e.problem != records::Problem::kNone) {
    return Problem(e);
  }
  gOut = "{\"file\":" + FileValue(file) + "}";
  return gOut.c_str();
}

// The bytes of the records file of the page's state (a records file's JSON in any form),
// or {"problem": ...} when the state is no records file.
EMSCRIPTEN_KEEPALIVE const char* reelbo_records_write(const char* bytes, int length) {
  records::RecordsFile file;
  if (records::ReadError e = records::ReadFile(Text(bytes, length), file); e.problem != records::Problem::kNone) {
    return Problem(e);
  }
  gOut = records::WriteFile(file);
  return gOut.c_str();
}

// An import of a records file into the page's state (both records files' JSON):
// {"file": the state after it, "differs": ["ini", "presetFile"] as they differ}, or
// {"problem": ...}.
EMSCRIPTEN_KEEPALIVE const char* reelbo_records_import(const char* state, int stateLength, const char* incoming,
                                                       int incomingLength) {
  records::RecordsFile own, other;
  if (records::ReadError e = records::ReadFile(Text(state, stateLength), own); e.problem != records::Problem::kNone) {
    return Problem(e);
  }
  if (records::ReadError e = records::ReadFile(Text(incoming, incomingLength), other);
      e.problem != records::Problem::kNone) {
    return Problem(e);
  }
  const records::Imported imported = records::Import(own, other);
  gOut = "{\"file\":" + FileValue(imported.file) + ",\"differs\":[";
  if (imported.iniDiffers) gOut += "\"ini\"";
  if (imported.presetFileDiffers) gOut += imported.iniDiffers ? ",\"presetFile\"" : "\"presetFile\"";
  gOut += "]}";
  return gOut.c_str();
}

// The records of a list (JSON, as the page keeps them) merged: {"records": [...]} in the
// canonical order, or {"problem": ...}.
EMSCRIPTEN_KEEPALIVE const char* reelbo_records_merge(const char* bytes, int length) {
  std::vector<records::Record> list;
  if (records::ReadError e = records::ReadRecordList(Text(bytes, length), list); e.problem != records::Problem::kNone) {
    return Problem(e);
  }
  gOut = "{\"records\":" + records::WriteRecordList(records::Merge(std::move(list))) + "}";
  return gOut.c_str();
}

// The largest records file read, in bytes; a larger one is refused with the text of
// reelbo_records_read for it, which a call with length -1 gives without any bytes.
EMSCRIPTEN_KEEPALIVE double reelbo_records_max_bytes() { return static_cast<double>(records::kMaxFileBytes); }

// The appearances in a tally (records::TallyHits).
EMSCRIPTEN_KEEPALIVE int reelbo_tally_hits(const char* bytes, int length) {
  return static_cast<int>(records::TallyHits(Text(bytes, length)));
}

// A prior as the player typed it (half- or full-width), as the file holds it; null when it
// is no percent strictly between 0 and 100.
EMSCRIPTEN_KEEPALIVE const char* reelbo_typed_percent(const char* bytes, int length) {
  const std::optional<std::string> percent = records::TypedPercent(Text(bytes, length));
  if (!percent) return nullptr;
  gOut = *percent;
  return gOut.c_str();
}

}  // extern "C"
