// The runs of --plays and of --stats --records: settings in, JSON lines out.
#pragma once

#include <string>

#include "cli/options.h"
#include "cli/output.h"
#include "records/records.h"
#include "report/generate.h"
#include "settings/settings.h"

namespace cli {

// Prints plays 1..options.plays of every BIG-end procedure of the settings' report as
// JSON lines (report::AppendPlayJson). Returns the exit code: 0, or 1 after a message when
// the settings make no report (its message) or no BIG-end procedure, or standard output
// cannot be written.
int WritePlays(const Options& options, const settings::Settings& s, const report::PresetSelection& selection,
               StandardOutput& out);

// Reads the records file at path into file. Returns an empty text, or the message for the
// user (one line, naming the file): it cannot be read, or it is no records file this
// program reads.
std::string ReadRecordsFile(const char* path, records::RecordsFile& file);

// Prints, for each record of the selected entry in the records file options.recordsPath,
// one JSON line with the figures of its tally (docs/records.md), on standard output or
// into -o's file. Returns 0, or 1 after a message: the file cannot be read or is no
// records file this program reads, the entry has no figures, or the file holds no record
// of the entry.
int WriteRecordStats(const Options& options, const settings::Settings& s, const report::PresetSelection& selection,
                     StandardOutput& out);

}  // namespace cli
