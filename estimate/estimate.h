// The six-setting estimate: from the games and counted elements of a machine and the
// judge tallies of its preset entries, the chance of each setting under a hall's prior,
// and what playing on is worth.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "presets/presets.h"

namespace estimate {

constexpr int kSettings = 6;

// The hall's prior: the shares of settings 1..6 before anything is counted.
enum class PriorPattern { kEven, kNormal, kEvent, kTyped };

// The example shares of a pattern, percent (kEven: all equal; kTyped: none).
const double* PatternShares(PriorPattern pattern);

// The prior over the machine's settings: the shares (percent or any scale, six, not
// negative) kept where the machine has the setting and normalised over those. False when
// they leave nothing (all zero over the machine's settings) or are not finite.
bool MakePrior(const presets::MachineData& machine, const double shares[kSettings], double prior[kSettings]);

// One counted element as the player counted it: K of the games (label as in its rate
// line, Shift-JIS).
struct Count {
  std::string label;
  int64_t hits = 0;
};

// One judge tally: K appearances of the judge sub-roles in N judge plays of an entry.
struct JudgeTally {
  const presets::PresetChoice* entry = nullptr;
  std::string entryText;  // Shift-JIS, as the selector shows it
  int64_t hits = 0, trials = 0;
};

struct Input {
  const presets::PresetMachine* machine = nullptr;
  bool hasGames = false;
  int64_t games = 0;
  std::vector<Count> counts;
  std::vector<JudgeTally> judges;
  double prior[kSettings] = {};  // from MakePrior
  bool hasPlayOn = false;
  int64_t playOn = 0;            // games to play on
  double coinYen = 20;           // yen per coin
};

// The largest count accepted for games, hits or trials: far beyond any day at a machine,
// small enough that every product stays exact in doubles.
constexpr int64_t kMaxCount = int64_t{1} << 40;

enum class ElementKind { kCount, kJudge };

struct Element {
  std::string label;      // UTF-8: the counted element's label or the entry's text
  ElementKind kind = ElementKind::kCount;
  int64_t hits = 0, of = 0;  // K of G games, or K of N judge plays
  bool hasLean = false;
  double lean = 0;        // ln(L(4..6) / L(1..3)), each half the prior-weighted mean
};

struct Estimate {
  bool hasSetting[kSettings] = {};
  double prior[kSettings] = {};
  double posterior[kSettings] = {};
  double atLeast4 = 0, atLeast5 = 0, atLeast6 = 0;
  double expectedSetting = 0;
  int runFrom = 0, runTo = 0;  // the shortest run of the machine's settings holding 80 %
  double runMass = 0;
  bool undecided = true;
  std::vector<Element> elements;
  bool hasPayout = false;
  double payoutExpected = 0, payoutWorst = 0, payoutBest = 0;
  bool hasPlayOn = false;
  int64_t playOnGames = 0;
  double coins = 0, yen = 0;            // expected, for the games played on
  double coinsWorst = 0, coinsBest = 0;  // at the lowest and highest payout of the run
  double coinYen = 20;
  std::vector<std::string> warnings;    // UTF-8
};

// The share that the likely run must hold.
constexpr double kRunMass = 0.8;

// Computes the estimate. Returns an empty text, or what is wrong with the input (one
// line, ASCII or UTF-8): an unknown label, a count above the games, counts without
// games, an entry of another machine or without a usable judge rate, nothing to
// estimate from, or counts impossible under every setting.
std::string Compute(const Input& input, Estimate& out);

// The texts the player reads (UTF-8).
// "設定4〜6で82%", or "まだ絞り込めず" while undecided.
std::string RunText(const Estimate& e);
// "高設定寄り・強（+3.21）"; "どちらでもない" for a lean of 0; "" without a lean.
std::string LeanText(const Element& element);
// "期待値プラス（期待機械割101.2%・設定4以上63%）"; without payout data the chance alone.
std::string VerdictText(const Estimate& e);
// "あと1000G: +36枚（+720円）、設定4〜6なら-30〜+90枚", or "" without play-on games.
std::string PlayOnText(const Estimate& e);

// The estimate as one JSON object (UTF-8, no line end), the members documented in
// docs/cli.md.
std::string FormatJson(const Estimate& e, std::string_view machineName);

// A machine of the preset file as one JSON object: name, entries, settings, elements,
// payout and bet (UTF-8, no line end).
std::string FormatMachineJson(const presets::PresetMachine& m);

// A text as a JSON string, quotes included (UTF-8 in, UTF-8 out).
std::string JsonString(std::string_view utf8);
// A number as JSON: the shortest text that reads back as the same double; null when
// not finite.
std::string JsonNumber(double v);

}  // namespace estimate
