// The six-setting estimate against independent figures (80-digit decimals,
// tests/data/estimate/make_estimate_cases.py), its bounds on extreme counts, its refusals
// and its texts.
#include "estimate/estimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "support/golden.h"

namespace {

using estimate::Estimate;
using estimate::Input;

// Reads the reference table into cases, computes each and compares posteriors, cumulative shares,
// run and leans with the stored figures. The remaining tests start from a small sample machine or
// from an Estimate filled by hand, and cover very large counts, refusals, elements left out and
// the display texts. An Input refers to its machine and judge entries by pointer, so Case and
// Sample keep these objects beside the input and have to outlive the call to Compute. In the
// table, nan as a lean means that the element has none.
double Num(const std::string& s) { return s == "nan" ? std::nan("") : std::strtod(s.c_str(), nullptr); }

// One case of the table, with the machine and entries it describes.
struct Case {
  std::string name;
  // Held on the heap because input.machine and the judge entries keep its address, which has to
  // stay the same when the finished case is moved into the vector.
  std::unique_ptr<presets::PresetMachine> machine = std::make_unique<presets::PresetMachine>();
  // Owned one by one for the same reason: input.judges holds pointers to the entries, and growth
  // of this vector would otherwise move them.
  std::vector<std::unique_ptr<presets::PresetChoice>> entries;
  Input input;
  // The figures are, in order, atLeast4, atLeast5, atLeast6 and expectedSetting.
  double posterior[6] = {}, figures[4] = {};
  int runFrom = 0, runTo = 0;
  double runMass = 0;
  bool undecided = false;
  std::vector<double> leans;
};

// Rows add to one open case until an "end" row stores it, so rows after the last "end" give no
// case.
std::vector<Case> ReadCases() {
  std::vector<Case> cases;
  Case c;
  double shares[6] = {};
  for (const std::vector<std::string>& f : testsupport::ReadTableRows("estimate/estimate_cases.txt")) {
    const std::string& kind = f[0];
    presets::PresetMachine& m = *c.machine;
    if (kind == "case") {
      for (size_t i = 1; i < f.size(); ++i) c.name += (i > 1 ? " " : "") + f[i];
      std::strcpy(m.roleNames, "R");
      c.input.machine = &m;
    } else if (kind == "has") {
      // Field 0 is the row's kind, so settings 1 to 6 stand in fields 1 to 6 and go to indices 0
      // to 5.
      for (int t = 0; t < 6; ++t) m.data.hasSetting[t] = f[1 + t] == "1";
    } else if (kind == "subtract") {
      for (int t = 0; t < 6; ++t) m.subtractValues[t] = std::atoi(f[1 + t].c_str());
    } else if (kind == "element") {
      // Fields 1 to 6 are the denominators, 7 the count and 8 the least number of games. The label
      // is numbered by the elements already stored, so it has to be built before the push: E0,
      // then E1. The count uses the same label, since counts are matched to elements by it.
      presets::CountedElement e;
      e.label = "E";
      e.label += std::to_string(m.data.elements.size());
      for (int t = 0; t < 6; ++t) e.denominators[t] = Num(f[1 + t]);
      e.minGames = std::atoi(f[8].c_str());
      m.data.elements.push_back(e);
      c.input.counts.push_back({e.label, std::atoll(f[7].c_str())});
    } else if (kind == "games") {
      c.input.hasGames = true;
      c.input.games = std::atoll(f[1].c_str());
    } else if (kind == "judge") {
      // The row gives the target setting, the two rates, then K and N of the tally. The rates are
      // stored at the target's index, so an entry for setting 4 fills index 3 only.
      const int target = std::atoi(f[1].c_str());
      m.roleRateA[target - 1] = Num(f[2]);
      m.roleRateB[target - 1] = Num(f[3]);
      c.entries.push_back(std::make_unique<presets::PresetChoice>(presets::PresetChoice{&m, target}));
      c.input.judges.push_back({c.entries.back().get(), "J" + f[1], std::atoll(f[4].c_str()), std::atoll(f[5].c_str())});
    } else if (kind == "prior") {
      for (int t = 0; t < 6; ++t) shares[t] = Num(f[1 + t]);
      // MakePrior takes the machine's data into account, so the "has" row has to come before this
      // one.
      EXPECT_TRUE(estimate::MakePrior(m.data, shares, c.input.prior)) << c.name;
    } else if (kind == "posterior") {
      for (int t = 0; t < 6; ++t) c.posterior[t] = Num(f[1 + t]);
    } else if (kind == "figures") {
      for (int i = 0; i < 4; ++i) c.figures[i] = Num(f[1 + i]);
    } else if (kind == "run") {
      c.runFrom = std::atoi(f[1].c_str());
      c.runTo = std::atoi(f[2].c_str());
      c.runMass = Num(f[3]);
      c.undecided = f[4] == "1";
    } else if (kind == "lean") {
      for (size_t i = 1; i < f.size(); ++i) c.leans.push_back(Num(f[i]));
    } else if (kind == "end") {
      cases.push_back(std::move(c));
      // The move left c without a machine, and the top of the loop dereferences it for the next
      // row, so a whole new case is needed here.
      c = Case{};
    }
  }
  return cases;
}

// Relative agreement to 1e-12; an absolute one of 1e-12 for figures of size below 1
// that are differences of logarithms (the leans).
void ExpectClose(double actual, double expected, const std::string& what, bool logarithm = false) {
  // With the plain relative scale an expected 0 demands an exact 0, as for the posterior of a
  // setting the machine lacks. For a lean of 0.01 the scale is 1, so the tolerance is 1e-12 and
  // not 1e-14. A NaN result fails as well, because no comparison with NaN holds.
  const double scale = logarithm ? std::max(1.0, std::fabs(expected)) : std::fabs(expected);
  EXPECT_LE(std::fabs(actual - expected), 1e-12 * scale) << what << ": " << actual << " vs " << expected;
}

TEST(Estimate, AgreesWithTheReferenceFigures) {
  const std::vector<Case> cases = ReadCases();
  ASSERT_FALSE(cases.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Estimate e;
    ASSERT_EQ(estimate::Compute(c.input, e), "");
    for (int t = 0; t < 6; ++t) ExpectClose(e.posterior[t], c.posterior[t], "posterior " + std::to_string(t + 1));
    ExpectClose(e.atLeast4, c.figures[0], "atLeast4");
    ExpectClose(e.atLeast5, c.figures[1], "atLeast5");
    ExpectClose(e.atLeast6, c.figures[2], "atLeast6");
    ExpectClose(e.expectedSetting, c.figures[3], "expectedSetting");
    EXPECT_EQ(e.runFrom, c.runFrom);
    EXPECT_EQ(e.runTo, c.runTo);
    ExpectClose(e.runMass, c.runMass, "run mass");
    EXPECT_EQ(e.undecided, c.undecided);
    // Stops here on a mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(e.elements.size(), c.leans.size());
    for (size_t i = 0; i < c.leans.size(); ++i) {
      EXPECT_EQ(e.elements[i].hasLean, !std::isnan(c.leans[i])) << i;
      if (e.elements[i].hasLean) ExpectClose(e.elements[i].lean, c.leans[i], "lean " + std::to_string(i), true);
    }
  }
}

// A machine of the sample's kind: three counted elements, payout, a judge entry.
struct Sample {
  presets::PresetMachine m;
  // The entry and the input point at this object's own m, so a Sample has to stay where it was
  // built; a copy would still refer to the first one's machine.
  presets::PresetChoice entry4{&m, 4};
  Input input;
  Sample() {
    for (int t = 0; t < 6; ++t) m.subtractValues[t] = 97 + t;
    std::strcpy(m.roleNames, "R");
    // Index 3 is setting 4, the target of entry4.
    m.roleRateA[3] = 0.387;
    m.roleRateB[3] = 0.457;
    m.data.elements = {{"BIG", {299.3, 297.9, 295.2, 290.0, 282.5, 273.1}, 0},
                       {"REG", {440.0, 420.1, 400.5, 370.2, 340.0, 310.7}, 0},
                       {sj<"ぶどう">, {6.50, 6.45, 6.35, 6.25, 6.15, 6.00}, 1000}};
    m.data.hasPayout = true;
    const double payout[6] = {97.0, 98.5, 100.5, 103.0, 106.0, 110.0};
    std::copy(payout, payout + 6, m.data.payout);
    input.machine = &m;
    const double even[6] = {1, 1, 1, 1, 1, 1};
    // Comes after the machine is filled in, because the prior depends on its data. A test that
    // changes hasSetting afterwards has to make the prior again.
    estimate::MakePrior(m.data, even, input.prior);
  }
};

// Counts far beyond a day (up to the accepted bound) give shares that are finite, not
// negative and add up to 1, and finite or absent leans.
TEST(Estimate, ExtremeCountsStayFinite) {
  const int64_t max = estimate::kMaxCount;
  struct Extreme {
    int64_t games, big, reg, grape, hits, trials;
  };
  // The counts together may not exceed the games, and three times max / 3 rounded down still fits.
  // A plain product of so many probabilities can underflow to 0 for every setting, and dividing by
  // a sum of 0 would give the NaN that the checks below look for.
  for (const Extreme& x : {Extreme{max, 0, 0, 0, 0, max}, Extreme{max, max, 0, 0, max, max},
                           Extreme{max, max / 300, max / 300, max / 6, max / 3, max},
                           Extreme{max, max / 3, max / 3, max / 3, 1, max}, Extreme{1, 1, 0, 0, 0, 1}}) {
    Sample s;
    s.input.hasGames = true;
    s.input.games = x.games;
    s.input.counts = {{"BIG", x.big}, {"REG", x.reg}, {sj<"ぶどう">, x.grape}};
    s.input.judges = {{&s.entry4, "J", x.hits, x.trials}};
    // Together with the sample's payout this brings coins and yen into the finite check as well.
    s.input.hasPlayOn = true;
    s.input.playOn = max;
    Estimate e;
    ASSERT_EQ(estimate::Compute(s.input, e), "") << x.games << " " << x.big;
    double sum = 0;
    for (double p : e.posterior) {
      EXPECT_TRUE(std::isfinite(p) && p >= 0) << p;
      sum += p;
    }
    EXPECT_NEAR(sum, 1, 1e-12);
    for (double v : {e.atLeast4, e.atLeast5, e.atLeast6, e.expectedSetting, e.runMass, e.payoutExpected, e.coins, e.yen}) {
      EXPECT_TRUE(std::isfinite(v)) << v;
    }
    for (const estimate::Element& el : e.elements) EXPECT_TRUE(!el.hasLean || std::isfinite(el.lean));
  }
}

TEST(Estimate, RefusesWhatCannotBeEstimated) {
  presets::PresetMachine other;
  presets::PresetChoice foreign{&other, 4};
  struct Bad {
    const char* name;
    // Lambdas without captures convert to plain function pointers, so the entry of the other
    // machine is passed as a parameter; only one case uses it.
    void (*change)(Sample&, const presets::PresetChoice*);
    const char* problem;
  };
  const Bad kBad[] = {
      {"unknown label", [](Sample& s, const presets::PresetChoice*) { s.input.counts = {{"X", 1}}; },
       "the machine has no counted element X"},
      {"count above the games", [](Sample& s, const presets::PresetChoice*) { s.input.counts = {{"BIG", 11}}; },
       "the count of BIG is above the games"},
      {"counts together above the games",
       [](Sample& s, const presets::PresetChoice*) { s.input.counts = {{"BIG", 6}, {"REG", 5}}; },
       "the counts together are above the games"},
      {"a label twice", [](Sample& s, const presets::PresetChoice*) { s.input.counts = {{"BIG", 1}, {"BIG", 1}}; },
       "the counted element BIG is given twice"},
      {"counts without games",
       [](Sample& s, const presets::PresetChoice*) {
         s.input.hasGames = false;
         s.input.counts = {{"BIG", 1}};
       },
       "counts need the games they were counted in"},
      {"an entry of another machine",
       [](Sample& s, const presets::PresetChoice* f) { s.input.judges = {{f, "J", 1, 2}}; },
       "the entry J is not of the machine"},
      {"a tally K > N", [](Sample& s, const presets::PresetChoice*) { s.input.judges = {{&s.entry4, "J", 3, 2}}; },
       "the judge tally of J is not K/N with 0 <= K <= N"},
      {"an entry without judge rates",
       [](Sample& s, const presets::PresetChoice*) {
         // With both rates equal the tally says nothing about which setting is the likelier.
         s.m.roleRateB[3] = s.m.roleRateA[3];
         s.input.judges = {{&s.entry4, "J", 1, 2}};
       },
       "the entry J has no judge sub-role rate that tells its settings apart"},
      {"no element and no tally",
       [](Sample& s, const presets::PresetChoice*) {
         s.m.data.elements.clear();
         s.input.counts.clear();
       },
       "the machine has no counted element (;@rate line) and no judge tally is given"},
      {"impossible under every setting",
       [](Sample& s, const presets::PresetChoice*) {
         // One hit in two trials cannot happen at rate 0, nor can one miss at rate 1, so the tally
         // has likelihood 0 under both rates.
         s.m.roleRateA[3] = 0;
         s.m.roleRateB[3] = 1;
         s.input.judges = {{&s.entry4, "J", 1, 2}};
       },
       "the counts are impossible under every setting of the machine"},
  };
  for (const Bad& bad : kBad) {
    Sample s;
    // The cases count on these 10 games: BIG 11 is too many by itself, while 6 + 5 goes over only
    // when added up.
    s.input.hasGames = true;
    s.input.games = 10;
    bad.change(s, &foreign);
    Estimate e;
    EXPECT_EQ(estimate::Compute(s.input, e), bad.problem) << bad.name;
  }
  // A prior with nothing on the machine's settings is refused where it is made.
  presets::MachineData fourSettings;
  const bool marks[6] = {true, true, false, false, true, true};
  std::copy(marks, marks + 6, fourSettings.hasSetting);
  double prior[6];
  // The first list has shares only on settings 3 and 4, which this machine lacks, so nothing is
  // left to scale to 1.
  const double onlyMissing[6] = {0, 0, 5, 5, 0, 0}, negative[6] = {1, 1, 1, 1, 1, -1};
  EXPECT_FALSE(estimate::MakePrior(fourSettings, onlyMissing, prior));
  EXPECT_FALSE(estimate::MakePrior(fourSettings, negative, prior));
  ASSERT_TRUE(estimate::MakePrior(fourSettings, estimate::PatternShares(estimate::PriorPattern::kNormal), prior));
  // The sum leaves out settings 3 and 4: 72.5 in all, so setting 2 gets 47 / 72.5, about 0.648.
  const double total = 23.0 + 47.0 + 1.8 + 0.7;
  EXPECT_DOUBLE_EQ(prior[1], 47.0 / total);
  EXPECT_EQ(prior[2], 0);
}

// An element without a rate for one of the machine's settings is left out with a
// warning; a setting the machine lacks needs none.
TEST(Estimate, UnpublishedRatesAreLeftOut) {
  Sample s;
  s.m.data.hasSetting[2] = false;
  s.m.data.elements[0].denominators[2] = 0;  // BIG: only the lacking setting 3 unpublished
  s.m.data.elements[1].denominators[1] = 0;  // REG: setting 2 unpublished
  const double even[6] = {1, 1, 1, 1, 1, 1};
  // The sample made its prior while setting 3 was still present, so it is made again without it.
  estimate::MakePrior(s.m.data, even, s.input.prior);
  s.input.hasGames = true;
  s.input.games = 1000;
  // REG is counted although it will be left out, which shows that such a count brings a warning
  // and no refusal.
  s.input.counts = {{"BIG", 4}, {"REG", 3}};
  Estimate e;
  ASSERT_EQ(estimate::Compute(s.input, e), "");
  ASSERT_EQ(e.elements.size(), 1u);
  EXPECT_EQ(e.elements[0].label, "BIG");
  EXPECT_EQ(e.posterior[2], 0);
  EXPECT_EQ(e.warnings, std::vector<std::string>{"REG: no rate published for every setting of the machine; left out"});
}

// The texts, their figures worked out by hand from the estimate's numbers.
TEST(Estimate, TextsForThePlayer) {
  // Filled by hand without Compute, so the texts can depend only on the fields set here.
  Estimate e;
  const bool all[6] = {true, true, true, true, true, true};
  std::copy(all, all + 6, e.hasSetting);
  e.undecided = false;
  e.runFrom = 4;
  e.runTo = 6;
  // Shares are shown as rounded percentages: 0.8249 gives 82 and, below, 0.6251 gives 63.
  e.runMass = 0.8249;
  e.atLeast4 = 0.6251;
  e.hasPayout = true;
  e.payoutExpected = 101.23;
  e.payoutWorst = 103;
  e.payoutBest = 110;
  e.hasPlayOn = true;
  e.playOnGames = 1000;
  // 1000 games at 3 coins with a gain of 0.0123 make 36.9 coins, shown as +37. The yen come from
  // the unrounded figure: 36.9 x 20 = 738, where 37 would give 740.
  e.coins = 1000 * 3 * (1.0123 - 1);  // 36.9
  e.yen = e.coins * 20;
  e.coinsWorst = 90;
  e.coinsBest = 300;
  EXPECT_EQ(estimate::RunText(e), "設定4〜6で82%");
  EXPECT_EQ(estimate::VerdictText(e), "期待値プラス（期待機械割101.2%・設定4以上63%）");
  EXPECT_EQ(estimate::PlayOnText(e), "あと1000G: 期待値+37枚（+738円）、設定4〜6なら+90〜+300枚");
  // Slightly below 100, yet worded as about zero and not as a minus; 97.5 further down is a clear
  // minus.
  e.payoutExpected = 99.96;
  EXPECT_EQ(estimate::VerdictText(e), "期待値ほぼゼロ（期待機械割100.0%・設定4以上63%）");
  e.payoutExpected = 97.5;
  e.undecided = true;
  EXPECT_EQ(estimate::RunText(e), "まだ絞り込めず");
  EXPECT_EQ(estimate::VerdictText(e), "期待値マイナス（期待機械割97.5%・設定4以上63%・まだ絞り込めず）");
  e.hasPayout = false;
  EXPECT_EQ(estimate::VerdictText(e), "機械割データなし（設定4以上63%・まだ絞り込めず）");
  // A run that starts and ends at the same setting is written as one number, without a range.
  e.runFrom = e.runTo = 6;
  e.undecided = false;
  EXPECT_EQ(estimate::RunText(e), "設定6で82%");

  struct Lean {
    double lean;
    const char* text;
  };
  // The sign picks the direction and the size picks the strength. The last case, 0.001, rounds to
  // 0.00 and is shown with neither sign nor direction.
  for (const Lean& l : {Lean{3.456, "高設定寄り・強い（+3.46）"}, Lean{-0.2, "低設定寄り・わずか（-0.20）"},
                        Lean{1.5, "高設定寄り・やや強い（+1.50）"}, Lean{-7, "低設定寄り・非常に強い（-7.00）"},
                        Lean{0.001, "どちらでもない（0.00）"}}) {
    estimate::Element el;
    el.hasLean = true;
    el.lean = l.lean;
    EXPECT_EQ(estimate::LeanText(el), l.text);
  }
  EXPECT_EQ(estimate::JsonString("a\"b\\c\n"), "\"a\\\"b\\\\c\\u000a\"");
  struct Number {
    double v;
    const char* text;
  };
  // The text keeps as many digits as are needed to read the same double back: 0.1 stays short,
  // while 0.018000000000000002 needs all 17 significant digits.
  for (const Number& n : {Number{0.1, "0.1"}, Number{290, "290"}, Number{-3, "-3"}, Number{0.018000000000000002, "0.018000000000000002"},
                          Number{4.586884499216921e-271, "4.586884499216921e-271"}, Number{1e20, "1e+20"}}) {
    EXPECT_EQ(estimate::JsonNumber(n.v), n.text);
  }
  // JSON has no literal for NaN, so null takes its place.
  EXPECT_EQ(estimate::JsonNumber(std::nan("")), "null");
}

}  // namespace
