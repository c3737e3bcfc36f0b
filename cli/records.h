// The records file the web page exports (docs/records.md), as the command line reads it.
#pragma once

#include <map>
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

// What the command line reads of a records file.
struct RecordsFile {
  std::vector<PlayRecord> records;  // in the file's order
  // The judge panel's prior per entry (UTF-8): the probability of the target setting,
  // the file's percent divided by 100 as the page divides it. None in a file of version 1.
  std::map<std::string, double> priors;
};

// Reads the bytes of a records file into file. Returns an empty text, or what is wrong
// with the file (ASCII, one line) with file unchanged: not JSON, not a records file, a
// version this program does not know, priors or a record whose members are missing or
// malformed.
std::string ReadRecords(std::string_view bytes, RecordsFile& file);

}  // namespace cli
