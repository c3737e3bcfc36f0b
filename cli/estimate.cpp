/*
 * Checks the texts of the estimate's options, gathers one machine's counts, tallies and prior into
 * an estimate input, and prints the computed figures as JSON. CheckEstimateOptions must run first,
 * since the writers read only the fields it fills in and not the raw texts. From there the input
 * comes either from the command line or from each record of a records file, and both ways meet in
 * the same prior and compute steps. Helpers report a problem as a text, where empty means success.
 * The command line's problems end the run as usage errors, while a problem with a single record
 * becomes that record's output line.
 */
#include "cli/estimate.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cli/commands.h"
#include "cli/options.h"
#include "platform/file_io.h"
#include "platform/text.h"

#include "records/records.h"

namespace cli {

namespace {

// A whole number 0..estimate::kMaxCount of decimal digits only.
bool ParseWhole(std::string_view text, int64_t& value) {
  // Fifteen digits stay below 10^15, far inside int64_t, so the loop cannot overflow before the
  // limit is tested. Leading zeros count towards the fifteen. On failure value keeps what it had.
  if (text.empty() || text.size() > 15) return false;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (v > estimate::kMaxCount) return false;
  value = v;
  return true;
}

// A decimal number, not negative: digits with an optional fraction ("20", "0.5", ".5").
bool ParseShare(std::string_view text, double& value) {
  // digits counts both sides of the point, so "5." and ".5" pass while "." alone fails. Signs,
  // exponents and words such as "inf" stop the scan early and are refused because i has not
  // reached the end.
  size_t i = 0, digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0 || i != text.size() || text.size() > 64) return false;
  // strtod reads the C locale's decimal point, which the program keeps.
  value = std::strtod(std::string(text).c_str(), nullptr);
  return std::isfinite(value);
}

// "TEXT=REST" split at the last "=", TEXT converted to Shift-JIS.
bool SplitAssignment(std::string_view arg, std::string& text, std::string_view& rest) {
  // Splitting at the last "=" lets TEXT contain one itself: "A=B=3" gives "A=B" and "3". An empty
  // TEXT is refused here, an empty REST by the number parsing of the callers. rest is a view into
  // arg and lives no longer than it does.
  const size_t eq = arg.rfind('=');
  if (eq == std::string_view::npos || eq == 0) return false;
  rest = arg.substr(eq + 1);
  return platform::Utf8ToCp932(arg.substr(0, eq), text);
}

// The machine the options name: --machine NAME (the last machine of that name, as the
// loader picks the last entry of a saved text), else the one of the chosen entry.
std::string FindMachine(const EstimateOptions& e, const settings::Settings& s, const presets::PresetStore& store,
                        const presets::MemorySelector& selector, const presets::PresetMachine*& machine) {
  machine = nullptr;
  if (!e.machine.empty()) {
    for (const presets::PresetMachine* m = store.machines; m != nullptr; m = m->next) {
      if (presets::SameEntryText(m->name, e.machine)) machine = m;
    }
    if (machine == nullptr) return "no machine of the preset file is named " + platform::Cp932ToUtf8(e.machine);
    return {};
  }
  if (!s.bPreset) return "--estimate needs a machine: --machine NAME or bPreset=1 szPreset=ENTRY";
  const int at = selector.Selected();
  // The selection must still carry the text of szPreset; otherwise the estimate would be made for
  // a machine the settings did not name.
  if (at < 0 || !presets::SameEntryText(selector.ItemText(at), s.szPreset)) {
    return "no preset entry is named " + platform::Cp932ToUtf8(s.szPreset);
  }
  machine = selector.ItemData(at)->machine;
  return {};
}

// The selector's entry of a text, or -1: of two entries of one text (two machines of one
// name) the one of machine when there is one, else the last, as the loader selects.
int FindEntry(const presets::MemorySelector& selector, std::string_view text,
              const presets::PresetMachine* machine = nullptr) {
  // Say entries 2 and 5 share a text. Given the machine of entry 2 the loop returns 2 at once;
  // given no machine, or one that neither belongs to, it runs to the end and returns 5.
  int found = -1;
  for (int i = 0; i < selector.Count(); ++i) {
    if (!presets::SameEntryText(selector.ItemText(i), text)) continue;
    if (machine != nullptr && selector.ItemData(i)->machine == machine) return i;
    found = i;
  }
  return found;
}

// Typed shares are taken from e, those of a named pattern from the estimate's own table. MakePrior
// then fits them to the machine's data and fails when no setting of it receives a share.
std::string Prior(const EstimateOptions& e, const presets::PresetMachine& m, double prior[estimate::kSettings]) {
  const double* shares = e.pattern == estimate::PriorPattern::kTyped ? e.shares : estimate::PatternShares(e.pattern);
  if (!estimate::MakePrior(m.data, shares, prior)) return "--prior-shares gives no setting of the machine a share";
  return {};
}

// What a play record gives the estimate: the machine of its entry and its judge tally.
// The games and counts of a record are not in the records this program reads yet.
std::string RecordInput(const records::Record& record, const presets::MemorySelector& selector, estimate::Input& input) {
  if (!record.entry) return "a record of manual input has no machine";
  std::string entry;
  if (!platform::Utf8ToCp932(*record.entry, entry)) return "no preset entry is named " + *record.entry;
  // No machine is passed, because the record itself decides it: among entries of the same text the
  // last one is used.
  const int at = FindEntry(selector, entry);
  if (at < 0) return "no preset entry is named " + *record.entry;
  const presets::PresetChoice* choice = selector.ItemData(at);
  input.machine = choice->machine;
  const int64_t hits = records::TallyHits(record.tally);
  input.judges.push_back({choice, selector.ItemText(at), hits, static_cast<int64_t>(record.tally.size())});
  return {};
}

// Writes one line per record in file order. A record that cannot be estimated gets a line with its
// id and the problem, and the loop goes on, so such records do not change the exit code.
int WriteRecordEstimates(const Options& options, const presets::MemorySelector& selector, StandardOutput& out) {
  const char* path = options.recordsPath;
  records::RecordsFile file;
  if (std::string problem = ReadRecordsFile(path, file); !problem.empty()) return Fail(problem);
  if (file.records.empty()) return Fail(std::string(path) + " holds no record");
  const EstimateOptions& e = options.estimate;
  std::string text;
  for (const records::Record& record : file.records) {
    estimate::Input input;
    input.hasPlayOn = e.hasPlayOn;
    input.playOn = e.playOn;
    input.coinYen = e.coinYen;
    std::string problem = RecordInput(record, selector, input);
    // input.machine is set only when RecordInput succeeds, so the test for an empty problem must
    // come before it is dereferenced.
    if (problem.empty()) problem = Prior(e, *input.machine, input.prior);
    estimate::Estimate figures;
    if (problem.empty()) problem = estimate::Compute(input, figures);
    const std::string id = "{\"id\":" + estimate::JsonString(record.id);
    if (!problem.empty()) {
      text += id + ",\"problem\":" + estimate::JsonString(problem) + "}\n";
      continue;
    }
    // id already opens the object, so substr(1) drops the opening brace of the formatted figures:
    // {"a":1} becomes {"id":"r1","a":1}.
    text += id + "," + estimate::FormatJson(figures, platform::Cp932ToUtf8(input.machine->name)).substr(1) + "\n";
  }
  return WriteStdout(out, text) ? kExitOk : kExitFailed;
}

}  // namespace

// Returns at the first problem, so e may then be only partly filled. Counts and tallies are
// appended, which means a second call on the same e would add them again.
std::string CheckEstimateOptions(EstimateOptions& e, bool hasRecords) {
  if (hasRecords) {
    for (const char* given : {e.machineText, e.gamesText}) {
      if (given != nullptr) return "--machine and --games do not go with --records (each record names its own)";
    }
    if (!e.countTexts.empty() || !e.judgeTexts.empty()) {
      return "--count and --judge do not go with --records (each record holds its own)";
    }
  }
  if (e.machineText != nullptr && !platform::Utf8ToCp932(e.machineText, e.machine)) {
    return std::string("--machine is no text of Shift-JIS characters: ") + e.machineText;
  }
  if (e.gamesText != nullptr) {
    if (!ParseWhole(e.gamesText, e.games)) return std::string("--games needs a whole number of games, 0 or more: ") + e.gamesText;
    // Kept apart from the number, so that a given "--games 0" differs from no --games at all.
    e.hasGames = true;
  }
  for (const char* arg : e.countTexts) {
    std::string label;
    std::string_view k;
    int64_t hits = 0;
    if (!SplitAssignment(arg, label, k) || !ParseWhole(k, hits)) {
      return std::string("--count needs LABEL=K with K a whole number, 0 or more: ") + arg;
    }
    // The games were parsed above, whatever the order of the arguments, so each count can be held
    // against them: with 1000 games a count of 1000 passes and 1001 is refused.
    if (!e.hasGames) return "--count needs --games G, the games the counts were made in";
    if (hits > e.games) return std::string("--count ") + arg + " is above the games (" + e.gamesText + ")";
    e.counts.push_back({label, hits});
  }
  for (const char* arg : e.judgeTexts) {
    std::string entry;
    std::string_view tally;
    int64_t hits = 0, trials = 0;
    bool ok = SplitAssignment(arg, entry, tally);
    if (ok) {
      // Only the part after the last "=" is searched, so an entry's name may contain a slash.
      // "12/40" gives 12 hits in 40 trials; a second slash fails as a non-digit, and "0/0" is
      // accepted.
      const size_t at = tally.find('/');
      ok = at != std::string_view::npos && ParseWhole(tally.substr(0, at), hits) &&
           ParseWhole(tally.substr(at + 1), trials) && hits <= trials;
    }
    if (!ok) return std::string("--judge needs ENTRY=K/N with whole numbers 0 <= K <= N: ") + arg;
    e.judges.push_back({entry, hits, trials});
  }
  if (e.patternText != nullptr && e.sharesText != nullptr) return "--prior-pattern and --prior-shares do not go together";
  if (e.patternText != nullptr) {
    const std::string_view p = e.patternText;
    if (p == "even") e.pattern = estimate::PriorPattern::kEven;
    else if (p == "normal") e.pattern = estimate::PriorPattern::kNormal;
    else if (p == "event") e.pattern = estimate::PriorPattern::kEvent;
    else return std::string("--prior-pattern needs even, normal or event: ") + e.patternText;
  }
  if (e.sharesText != nullptr) {
    std::string_view rest = e.sharesText;
    int n = 0;
    bool ok = true, any = false;
    // Each pass takes the text up to the next comma, or the whole rest when there is none. An
    // empty field, as after a trailing comma, fails in ParseShare.
    while (ok) {
      const size_t comma = rest.find(',');
      const std::string_view field = rest.substr(0, comma);
      // The index is tested before the share is written, so a seventh field ends the loop without
      // touching the array.
      ok = n < estimate::kSettings && ParseShare(field, e.shares[n]);
      if (ok) any = any || e.shares[n] > 0;
      ++n;
      if (comma == std::string_view::npos) break;
      rest = rest.substr(comma + 1);
    }
    if (!ok || n != estimate::kSettings) {
      return std::string("--prior-shares needs six shares p1,...,p6, numbers 0 or more: ") + e.sharesText;
    }
    if (!any) return "--prior-shares needs a share above 0";
    // Set only after the shares have passed, since this value makes Prior read e.shares.
    e.pattern = estimate::PriorPattern::kTyped;
  }
  if (e.playOnText != nullptr) {
    if (!ParseWhole(e.playOnText, e.playOn)) return std::string("--play-on needs a whole number of games: ") + e.playOnText;
    e.hasPlayOn = true;
  }
  // ParseShare accepts 0, so the lower bound needs its own test. Without the option coinYen keeps
  // its default.
  if (e.coinYenText != nullptr && (!ParseShare(e.coinYenText, e.coinYen) || !(e.coinYen > 0))) {
    return std::string("--coin-yen needs the yen of one coin, a number above 0: ") + e.coinYenText;
  }
  return {};
}

// The machine is settled first because the choice among judge entries and the prior both depend on
// it. A problem in the command line's input is a usage error, whereas an unreadable records file
// ends in Fail.
int WriteEstimate(const Options& options, const settings::Settings& s, const presets::PresetStore& store,
                  const presets::MemorySelector& selector, StandardOutput& out) {
  const EstimateOptions& e = options.estimate;
  if (options.recordsPath != nullptr) {
    return WriteRecordEstimates(options, selector, out);
  }
  estimate::Input input;
  if (std::string problem = FindMachine(e, s, store, selector, input.machine); !problem.empty()) {
    return UsageError(problem);
  }
  input.hasGames = e.hasGames;
  input.games = e.games;
  for (const EstimateOptions::LabelCount& c : e.counts) input.counts.push_back({c.label, c.hits});
  for (const EstimateOptions::EntryTally& j : e.judges) {
    // Passing the machine makes an entry text shared by two machines resolve to the one being
    // estimated, when it has such an entry.
    const int at = FindEntry(selector, j.entry, input.machine);
    if (at < 0) return UsageError("no preset entry is named " + platform::Cp932ToUtf8(j.entry));
    input.judges.push_back({selector.ItemData(at), selector.ItemText(at), j.hits, j.trials});
  }
  if (std::string problem = Prior(e, *input.machine, input.prior); !problem.empty()) return UsageError(problem);
  input.hasPlayOn = e.hasPlayOn;
  input.playOn = e.playOn;
  input.coinYen = e.coinYen;
  estimate::Estimate figures;
  if (std::string problem = estimate::Compute(input, figures); !problem.empty()) return UsageError(problem);
  const std::string json = estimate::FormatJson(figures, platform::Cp932ToUtf8(input.machine->name)) + "\n";
  return WriteStdout(out, json) ? kExitOk : kExitFailed;
}

// Follows the store's linked list and writes the collected lines in one go; an empty store gives
// an empty text.
int WritePresetsJson(const presets::PresetStore& store, StandardOutput& out) {
  std::string text;
  for (const presets::PresetMachine* m = store.machines; m != nullptr; m = m->next) {
    text += estimate::FormatMachineJson(*m) + "\n";
  }
  return WriteStdout(out, text) ? kExitOk : kExitFailed;
}

}  // namespace cli
