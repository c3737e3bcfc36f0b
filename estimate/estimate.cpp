#include "estimate/estimate.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/text.h"

namespace estimate {

namespace {

constexpr double kNegInf = -std::numeric_limits<double>::infinity();

// Published players' figures, shown as examples.
constexpr double kEven[kSettings] = {1, 1, 1, 1, 1, 1};
constexpr double kNormal[kSettings] = {23.0, 47.0, 15.5, 12.0, 1.8, 0.7};
constexpr double kEvent[kSettings] = {10, 40, 10, 20, 13, 7};

// k·ln(p) + (n−k)·ln(1−p), with 0·ln(0) taken as 0: the log-likelihood of k of n
// trials at chance p, without the binomial coefficient (the same under every setting).
double BinomialLog(int64_t k, int64_t n, double p) {
  double sum = 0;
  if (k > 0) sum += p > 0 ? static_cast<double>(k) * std::log(p) : kNegInf;
  if (n - k > 0) sum += p < 1 ? static_cast<double>(n - k) * std::log1p(-p) : kNegInf;
  return sum;
}

// ln L(p) − ln L(q) for k of n trials: the ratio of two settings' likelihoods, taken as
// logarithms of ratios near 1 so that long tallies keep their digits (the two large
// log-likelihoods would each be rounded). Chances of 0 or 1 are taken directly.
double BinomialLogRatio(int64_t k, int64_t n, double p, double q) {
  if (!(p > 0 && p < 1 && q > 0 && q < 1)) return BinomialLog(k, n, p) - BinomialLog(k, n, q);
  const double d = p - q;
  double sum = 0;
  if (k > 0) sum += static_cast<double>(k) * std::log1p(d / q);
  if (n - k > 0) sum += static_cast<double>(n - k) * std::log1p(-d / (1 - q));
  return sum;
}

// ln(Σ w_i·e^{x_i} / Σ w_i) over the weights that are not zero; −inf when every term
// is −inf, NaN when there is no weight.
double LogWeightedMean(const double* x, const double* w, const bool* use, int n) {
  double top = kNegInf, weight = 0;
  for (int i = 0; i < n; ++i) {
    if (!use[i] || !(w[i] > 0)) continue;
    weight += w[i];
    top = std::max(top, x[i]);
  }
  if (!(weight > 0)) return std::numeric_limits<double>::quiet_NaN();
  if (top == kNegInf) return kNegInf;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    if (use[i] && w[i] > 0) sum += w[i] * std::exp(x[i] - top);
  }
  return top + std::log(sum / weight);
}

// The lean of an element whose log-likelihood under setting t is logL[t].
bool Lean(const double logL[kSettings], const bool has[kSettings], const double prior[kSettings], double& lean) {
  bool high[kSettings], low[kSettings];
  for (int t = 0; t < kSettings; ++t) {
    high[t] = has[t] && t >= 3;
    low[t] = has[t] && t < 3;
  }
  lean = LogWeightedMean(logL, prior, high, kSettings) - LogWeightedMean(logL, prior, low, kSettings);
  return std::isfinite(lean);
}

// The nearest lower setting of another subtract value: the one an entry is compared with.
int ComparedSetting(const presets::PresetMachine& m, int target) {
  for (int lower = target - 1; lower >= 1; --lower) {
    if (m.subtractValues[lower - 1] != m.subtractValues[target - 1]) return lower;
  }
  return 0;
}

bool IsChance(double p) { return p >= 0 && p <= 1; }

}  // namespace

const double* PatternShares(PriorPattern pattern) {
  switch (pattern) {
    case PriorPattern::kEven: return kEven;
    case PriorPattern::kNormal: return kNormal;
    case PriorPattern::kEvent: return kEvent;
    case PriorPattern::kTyped: break;
  }
  return nullptr;
}

bool MakePrior(const presets::MachineData& machine, const double shares[kSettings], double prior[kSettings]) {
  double sum = 0;
  for (int t = 0; t < kSettings; ++t) {
    if (!(std::isfinite(shares[t]) && shares[t] >= 0)) return false;
    if (machine.hasSetting[t]) sum += shares[t];
  }
  if (!(sum > 0) || !std::isfinite(sum)) return false;
  for (int t = 0; t < kSettings; ++t) prior[t] = machine.hasSetting[t] ? shares[t] / sum : 0;
  return true;
}

std::string Compute(const Input& input, Estimate& out) {
  out = {};
  if (input.machine == nullptr) return "no machine";
  const presets::PresetMachine& m = *input.machine;
  const presets::MachineData& data = m.data;
  const bool* has = data.hasSetting;
  std::copy(has, has + kSettings, out.hasSetting);
  std::copy(input.prior, input.prior + kSettings, out.prior);
  out.coinYen = input.coinYen;
  if (input.hasGames && (input.games < 0 || input.games > kMaxCount)) return "games out of range";
  if (data.elements.empty() && input.judges.empty()) {
    return "the machine has no counted element (;@rate line) and no judge tally is given";
  }

  // Each element's log-likelihood per setting (−inf: impossible), and the joint one.
  double joint[kSettings];
  for (int t = 0; t < kSettings; ++t) joint[t] = has[t] && input.prior[t] > 0 ? std::log(input.prior[t]) : kNegInf;

  // The counted elements: one multinomial per game over the counted ones and "other".
  struct Used {
    const presets::CountedElement* element;
    int64_t hits;
  };
  std::vector<Used> used;
  int64_t countedHits = 0;
  int32_t minGames = 0;
  for (const Count& c : input.counts) {
    const presets::CountedElement* found = nullptr;
    for (const presets::CountedElement& e : data.elements) {
      if (platform::Cp932SameText(e.label, c.label)) found = &e;
    }
    const std::string label = platform::Cp932ToUtf8(c.label);
    if (found == nullptr) return "the machine has no counted element " + label;
    for (const Used& u : used) {
      if (u.element == found) return "the counted element " + label + " is given twice";
    }
    if (!input.hasGames) return "counts need the games they were counted in";
    if (c.hits < 0 || c.hits > input.games) return "the count of " + label + " is above the games";
    bool published = true;
    for (int t = 0; t < kSettings; ++t) published = published && (!has[t] || found->denominators[t] > 0);
    if (!published) {
      out.warnings.push_back(label + ": no rate published for every setting of the machine; left out");
      continue;
    }
    countedHits += c.hits;
    if (countedHits > input.games) return "the counts together are above the games";
    used.push_back({found, c.hits});
    minGames = std::max(minGames, found->minGames);
  }
  // Each setting's log-likelihood as its ratio to the first setting of the machine's.
  int first = 0;
  while (!has[first]) ++first;
  if (!used.empty()) {
    const int64_t rest = input.games - countedHits;
    double otherFirst = 1;
    for (const Used& u : used) otherFirst -= 1 / u.element->denominators[first];
    for (int t = 0; t < kSettings; ++t) {
      if (!has[t]) continue;
      double logL = 0, otherLess = 0;  // otherLess: how much less "other" is than under first
      for (const Used& u : used) {
        const double p = 1 / u.element->denominators[t], q = 1 / u.element->denominators[first];
        otherLess += p - q;
        if (u.hits > 0) logL += static_cast<double>(u.hits) * std::log1p((p - q) / q);
      }
      if (!(otherFirst > 0) || !(otherFirst - otherLess > 0)) {
        return "the counted elements' chances in one game add up to 1 or more";
      }
      if (rest > 0) logL += static_cast<double>(rest) * std::log1p(-otherLess / otherFirst);
      joint[t] += logL;
    }
  }
  for (const Used& u : used) {
    Element e;
    e.label = platform::Cp932ToUtf8(u.element->label);
    e.kind = ElementKind::kCount;
    e.hits = u.hits;
    e.of = input.games;
    double logL[kSettings] = {};
    for (int t = 0; t < kSettings; ++t) {
      if (has[t]) {
        logL[t] = BinomialLogRatio(u.hits, input.games, 1 / u.element->denominators[t], 1 / u.element->denominators[first]);
      }
    }
    e.hasLean = Lean(logL, has, input.prior, e.lean);
    out.elements.push_back(std::move(e));
  }

  // The judge tallies: a setting on the target's side shows the sub-roles at the pass
  // rate, one on the compared side at the fail rate.
  bool judgeTrial = false;
  for (const JudgeTally& j : input.judges) {
    const std::string text = platform::Cp932ToUtf8(j.entryText);
    if (j.entry == nullptr || j.entry->machine != &m) return "the entry " + text + " is not of the machine";
    if (j.hits < 0 || j.trials < 0 || j.hits > j.trials || j.trials > kMaxCount) {
      return "the judge tally of " + text + " is not K/N with 0 <= K <= N";
    }
    const int target = j.entry->setting;
    const int compared = target >= 2 && target <= 6 ? ComparedSetting(m, target) : 0;
    if (compared == 0 || m.subtractValues[compared - 1] >= m.subtractValues[target - 1]) {
      return "the entry " + text + " has no judge play";
    }
    const double pass = m.roleRateB[target - 1], fail = m.roleRateA[target - 1];
    if (m.roleNames[0] == '\0' || !IsChance(pass) || !IsChance(fail) || pass == fail) {
      return "the entry " + text + " has no judge sub-role rate that tells its settings apart";
    }
    const int32_t valueT = m.subtractValues[target - 1], valueC = m.subtractValues[compared - 1];
    // Relative to the compared side where both chances lie strictly between 0 and 1.
    const bool inside = pass > 0 && pass < 1 && fail > 0 && fail < 1;
    const double logPass = inside ? BinomialLogRatio(j.hits, j.trials, pass, fail) : BinomialLog(j.hits, j.trials, pass);
    const double logFail = inside ? 0 : BinomialLog(j.hits, j.trials, fail);
    double logL[kSettings] = {};
    for (int t = 0; t < kSettings; ++t) {
      if (!has[t]) continue;
      const int32_t v = m.subtractValues[t];
      if (v >= valueT) {
        logL[t] = logPass;
      } else if (v <= valueC) {
        logL[t] = logFail;
      } else {
        // Its side depends on the display read at each judge play: without the readings,
        // either side with equal weight.
        const double top = std::max(logPass, logFail);
        logL[t] = top == kNegInf ? kNegInf : top + std::log(0.5 * std::exp(logPass - top) + 0.5 * std::exp(logFail - top));
        out.warnings.push_back(text + ": setting " + std::to_string(t + 1) +
                               " lies between the compared and the target value; its side at the judge play "
                               "depends on the display read, so both sides are taken with equal weight");
      }
      joint[t] += logL[t];
    }
    judgeTrial = judgeTrial || j.trials > 0;
    Element e;
    e.label = text;
    e.kind = ElementKind::kJudge;
    e.hits = j.hits;
    e.of = j.trials;
    e.hasLean = Lean(logL, has, input.prior, e.lean);
    out.elements.push_back(std::move(e));
  }

  // The posterior by log-sum-exp.
  double top = kNegInf;
  for (int t = 0; t < kSettings; ++t) {
    if (has[t]) top = std::max(top, joint[t]);
  }
  if (top == kNegInf || std::isnan(top)) return "the counts are impossible under every setting of the machine";
  double sum = 0;
  for (int t = 0; t < kSettings; ++t) {
    out.posterior[t] = has[t] ? std::exp(joint[t] - top) : 0;
    sum += out.posterior[t];
  }
  for (int t = 0; t < kSettings; ++t) {
    out.posterior[t] /= sum;
    out.expectedSetting += (t + 1) * out.posterior[t];
    if (t >= 3) out.atLeast4 += out.posterior[t];
    if (t >= 4) out.atLeast5 += out.posterior[t];
    if (t >= 5) out.atLeast6 += out.posterior[t];
  }

  // The shortest run of the machine's settings that holds 80 %: of equally short ones the
  // one with more mass, then the lower.
  int settings[kSettings], n = 0;
  for (int t = 0; t < kSettings; ++t) {
    if (has[t]) settings[n++] = t;
  }
  for (int length = 1; length <= n && out.runFrom == 0; ++length) {
    double best = -1;
    for (int start = 0; start + length <= n; ++start) {
      double mass = 0;
      for (int i = start; i < start + length; ++i) mass += out.posterior[settings[i]];
      if ((mass >= kRunMass || length == n) && mass > best) {
        best = mass;
        out.runFrom = settings[start] + 1;
        out.runTo = settings[start + length - 1] + 1;
        out.runMass = std::min(mass, 1.0);
      }
    }
  }
  const bool wholeMachine = out.runFrom == settings[0] + 1 && out.runTo == settings[n - 1] + 1;
  const int64_t games = input.hasGames ? input.games : 0;
  out.undecided = wholeMachine || (games < minGames && !judgeTrial);

  bool payoutKnown = data.hasPayout;
  for (int t = 0; t < kSettings; ++t) payoutKnown = payoutKnown && (!has[t] || data.payout[t] > 0);
  if (data.hasPayout && !payoutKnown) {
    out.warnings.push_back("the machine's payout is not published for every setting it has: no expected payout");
  }
  if (payoutKnown) {
    out.hasPayout = true;
    out.payoutWorst = std::numeric_limits<double>::infinity();
    out.payoutBest = -out.payoutWorst;
    for (int t = 0; t < kSettings; ++t) {
      if (!has[t]) continue;
      out.payoutExpected += out.posterior[t] * data.payout[t];
      if (t + 1 >= out.runFrom && t + 1 <= out.runTo) {
        out.payoutWorst = std::min(out.payoutWorst, data.payout[t]);
        out.payoutBest = std::max(out.payoutBest, data.payout[t]);
      }
    }
  }
  if (input.hasPlayOn) {
    if (!out.hasPayout) {
      out.warnings.push_back("no payout for every setting of the machine (;@payout line): no expected coins");
    } else {
      out.hasPlayOn = true;
      out.playOnGames = input.playOn;
      const double coinsIn = static_cast<double>(input.playOn) * data.bet;
      out.coins = coinsIn * (out.payoutExpected / 100 - 1);
      out.coinsWorst = coinsIn * (out.payoutWorst / 100 - 1);
      out.coinsBest = coinsIn * (out.payoutBest / 100 - 1);
      out.yen = out.coins * input.coinYen;
    }
  }
  return {};
}

}  // namespace estimate
