// The runs of --plays and of --stats --records: settings in, JSON lines out.
#pragma once

#include <cstdint>

#include "report/generate.h"
#include "settings/settings.h"

namespace cli {

// Whether n is a play count --plays takes: 1 to the test-play listing's bound.
bool IsPlayCount(int64_t n);

// Prints plays 1..n of every BIG-end procedure of the settings' report as JSON lines
// (report::AppendPlayJson). Returns the exit code: 0, or 1 after a message on stderr
// when the settings make no report (its message) or no BIG-end procedure, or standard
// output cannot be written.
int WritePlays(const settings::Settings& s, const report::PresetSelection& selection, int64_t n);

// Prints, for each record of the selected entry in the records file at recordsPath, one
// JSON line with the figures of its tally (docs/records.md), on standard output or into
// outPath. Returns 0, or 1 after a message: the file cannot be read or is no records
// file this program reads, no preset entry is selected or it has no figures, or the
// file holds no record of the entry.
int WriteRecordStats(const settings::Settings& s, const report::PresetSelection& selection,
                     const char* recordsPath, const char* outPath);

}  // namespace cli
