// The records file the web page exports (docs/records.md), as the command line reads it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The members of one play record that the command line uses.
struct PlayRecord {
  std::string id;
  std::string created;
  std::string name;
  bool hasEntry = false;  // false for manual input (entry null)
  std::string entry;      // UTF-8
  std::string tally;      // '1' an appearance, '0' none, in the order marked
  bool conflict = false;
};

// Reads the bytes of a records file into records, in the file's order. Returns an
// empty text, or what is wrong with the file (ASCII, one line) with records unchanged:
// not JSON, not a records file, a version this program does not know, or a record whose
// members are missing or malformed.
std::string ReadRecords(std::string_view bytes, std::vector<PlayRecord>& records);

}  // namespace cli
