// Fuzz target: the records file's reader, writer and merge. Any bytes are read without a
// crash, in time and memory linear in their size; a file that is read is written, and what
// is written reads back and writes to the same bytes; the merge depends only on the set of
// records (merging again, or the records in reverse, changes nothing); a one-line message
// names every refusal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "records/json.h"
#include "records/records.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "records_fuzz: %s %.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

void CheckMessage(const records::ReadError& error) {
  const std::string text = records::ProblemText(error);
  if (text.empty() || text.find('\n') != std::string::npos) Fail("message", text);
  if (!records::json::IsUtf8(text) || !records::json::IsUtf8(records::ProblemTextJa(error))) Fail("message UTF-8", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  records::RecordsFile file;
  const records::ReadError error = records::ReadFile(bytes, file);
  if (error.problem != records::Problem::kNone) {
    CheckMessage(error);
  } else {
    const std::string written = records::WriteFile(file);
    records::RecordsFile again;
    if (records::ReadFile(written, again).problem != records::Problem::kNone) Fail("written file refused", written);
    if (records::WriteFile(again) != written) Fail("written twice differs", written);
    const std::vector<records::Record> merged = records::Merge(file.records);
    std::vector<records::Record> reversed(file.records.rbegin(), file.records.rend());
    if (records::WriteRecordList(records::Merge(reversed)) != records::WriteRecordList(merged)) Fail("merge order");
    if (records::WriteRecordList(records::Merge(merged)) != records::WriteRecordList(merged)) Fail("merge again");
  }
  // The same bytes as a list of records, as the page keeps them.
  std::vector<records::Record> list;
  const records::ReadError listError = records::ReadRecordList(bytes, list);
  if (listError.problem != records::Problem::kNone) {
    CheckMessage(listError);
  } else {
    const std::string written = records::WriteRecordList(list);
    std::vector<records::Record> again;
    if (records::ReadRecordList(written, again).problem != records::Problem::kNone) Fail("written list refused", written);
    if (records::WriteRecordList(again) != written) Fail("list written twice differs", written);
  }
  return 0;
}
