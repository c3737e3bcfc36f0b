// --estimate: the six-setting estimate of a machine as JSON, from the command line's
// counts or from each record of a records file; and --list-presets --json.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output.h"
#include "estimate/estimate.h"
#include "presets/memory_selector.h"
#include "presets/presets.h"
#include "settings/settings.h"

namespace cli {

struct Options;

// The estimate's options as the arguments give them, and once checked.
struct EstimateOptions {
  const char* machineText = nullptr;       // --machine NAME
  const char* gamesText = nullptr;         // --games G
  std::vector<const char*> countTexts;     // --count LABEL=K
  std::vector<const char*> judgeTexts;     // --judge ENTRY=K/N
  const char* patternText = nullptr;       // --prior-pattern even|normal|event
  const char* sharesText = nullptr;        // --prior-shares p1,...,p6
  const char* playOnText = nullptr;        // --play-on N
  const char* coinYenText = nullptr;       // --coin-yen Y
  bool json = false;                       // --json (with --list-presets)

  // Checked (CheckEstimateOptions), texts converted to Shift-JIS.
  std::string machine;
  bool hasGames = false;
  int64_t games = 0;
  struct LabelCount {
    std::string label;
    int64_t hits;
  };
  std::vector<LabelCount> counts;
  struct EntryTally {
    std::string entry;
    int64_t hits, trials;
  };
  std::vector<EntryTally> judges;
  estimate::PriorPattern pattern = estimate::PriorPattern::kEven;
  double shares[estimate::kSettings] = {1, 1, 1, 1, 1, 1};
  bool hasPlayOn = false;
  int64_t playOn = 0;
  double coinYen = 20;
};

// Checks the estimate's options of a parse (which go with which is the option table's
// business). Returns the problem of a usage error, or an empty text.
std::string CheckEstimateOptions(EstimateOptions& e, bool hasRecords);

// Runs --estimate on loaded presets: one JSON line for the machine the options name, or
// one per record of --records. Returns the exit code (2 after a usage error's message).
int WriteEstimate(const Options& options, const settings::Settings& s, const presets::PresetStore& store,
                  const presets::MemorySelector& selector, StandardOutput& out);

// --list-presets --json: one JSON line per machine, in file order.
int WritePresetsJson(const presets::PresetStore& store, StandardOutput& out);

}  // namespace cli
