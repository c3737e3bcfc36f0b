// The command line of reelbo-report as a record: the option table (options.cpp), the
// parse of the arguments into Options and the checks that need no file.
//
// main reads as parse -> validate -> run: ParseArguments only sorts the arguments into
// the record, ValidateOptions checks them and derives what run needs, and nothing reads
// or writes a file before both have passed, so a usage error never leaves anything behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/estimate.h"
#include "settings/settings.h"
#include "stats/role_stats.h"

namespace cli {

// The exit codes, one rule for every road (the help text and docs/cli.md say the same):
// 2 when the command line itself is wrong or names what does not exist: an unknown
// option or key, a value out of form, options that do not go together or would be
// ignored, a missing argument, a szPreset that names no entry of the preset file, --stats
// with manual input; 1 when the command line is right but the work cannot be done: a
// file that cannot be read or written (standard output included), a damaged preset file,
// settings that give no report, an entry that gives no statistics.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// What the program is asked to make. Bits, so that a row of the option table can name
// every mode it goes with.
enum Mode : unsigned {
  kReport = 1,       // the report (and the chart)
  kListPresets = 2,  // --list-presets
  kStats = 4,        // --stats
  kPlays = 8,        // --plays N
  kEstimate = 16,    // --estimate
};

// --help and --version act as soon as they are met; the rest runs after validation.
enum class Request { kRun, kHelp, kVersion };

// One KEY=VALUE argument once checked: the settings key and its value (a number, or the
// Shift-JIS text of szPreset).
struct Assignment {
  const settings::Key* key = nullptr;
  int32_t number = 0;
  std::string text;
};

// A file an option writes or reads (a row of the option table marked writes or reads).
struct OutputFile {
  const char* option;  // the option's name in the table
  const char* path;
};

// The command line. ParseArguments fills the first block as the arguments stand;
// ValidateOptions fills the second.
struct Options {
  Request request = Request::kRun;
  Mode mode = kReport;
  bool sjis = false;                     // --sjis
  const char* iniPath = nullptr;         // --ini FILE
  const char* presetsPath = nullptr;     // --presets FILE
  const char* outPath = nullptr;         // -o FILE
  const char* svgPath = nullptr;         // --svg FILE
  const char* svgWidthText = nullptr;    // --svg-width PX
  const char* tallyText = nullptr;       // --tally K/N
  const char* playsText = nullptr;       // --plays N
  const char* recordsPath = nullptr;     // --records FILE
  const char* entryText = nullptr;       // --entry TEXT
  const char* priorText = nullptr;       // --prior P
  const char* alphaText = nullptr;       // --alpha A
  const char* betaText = nullptr;        // --beta B
  const char* maxTrialsText = nullptr;   // --max-trials M
  const char* ocPath = nullptr;          // --svg-oc FILE
  std::vector<std::string_view> assignmentTexts;  // KEY=VALUE, in the order given
  EstimateOptions estimate;              // --estimate's options (cli/estimate.h)
  uint64_t given = 0;                    // bit i: row i of the option table was given
  std::vector<OutputFile> outputs;       // the files options write, each option's last
  std::vector<OutputFile> inputs;        // the files options read, each option's last

  std::vector<Assignment> assignments;   // assignmentTexts, checked
  bool hasTally = false;
  stats::Tally tally;
  int64_t plays = 0;                     // --plays N, checked
  int32_t svgWidth = 0;                  // --svg-width PX, checked (0: the desktop picture)
  stats::StatsOptions statsOptions;      // --prior, --alpha, --beta, --max-trials
};

// Sorts the arguments (argv[1..argc-1]) into options. Returns the problem of a usage
// error as one line (no "reelbo-report:" and no line end), or an empty text. Stops at
// --help or --version (options.request tells).
std::string ParseArguments(int argc, char** argv, Options& options);

// Checks parsed options that ask to run: every option goes with the mode, the values
// are in form, no two files written are one and none is a file read (the INI, preset or
// records file); fills the checked fields. Reads no file.
// Returns the problem of a usage error, or an empty text.
std::string ValidateOptions(Options& options);

// The text of --help, made from the option table and the settings keys.
std::string HelpText();

// The line of --version: the program's name and version, with its line end.
std::string VersionText();

}  // namespace cli
