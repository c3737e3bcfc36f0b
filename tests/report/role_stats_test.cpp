// The statistics of the preset entry the settings choose: which rates they read, and
// why there are none.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "report/role_stats.h"

namespace {

using report::EntryStatsResult;

// Selection() and choice hold pointers into this object, so an Entry must outlive every selection
// taken from it, and a copied Entry would still point at the first one's machine.
struct Entry {
  presets::PresetMachine machine;
  presets::PresetChoice choice;
  settings::Settings s;

  Entry(const char* roleNames, double a, double b, int setting = 5) {
    std::strcpy(machine.roleNames, roleNames);
    // Every setting starts with equal rates, which count as not decidable, so reading any setting
    // but the chosen one cannot pass for kOk.
    for (int k = 0; k < 6; ++k) machine.roleRateA[k] = machine.roleRateB[k] = 0.5;
    // Settings count from 1 and the arrays from 0: the default setting 5 fills index 4.
    machine.roleRateA[setting - 1] = a;
    machine.roleRateB[setting - 1] = b;
    choice = {&machine, setting};
    s.bPreset = 1;
  }
  report::PresetSelection Selection() const { return {&choice, "X設定5"}; }
};

TEST(EntryRoleStats, ReadsTheRatesOfTheChosenSetting) {
  Entry e("ベル", 0.25, 0.40);
  stats::RoleStats out;
  ASSERT_EQ(report::ComputeEntryRoleStats(e.s, e.Selection(), out), EntryStatsResult::kOk);
  EXPECT_EQ(out.rateA, 0.25);
  EXPECT_EQ(out.rateB, 0.40);
  EXPECT_EQ(out.criterion.minTrials, 30);

  std::string json;
  ASSERT_EQ(report::EntryRoleStatsJson(e.s, e.Selection(), nullptr, json), EntryStatsResult::kOk);
  // rfind with position 0 matches only at the very start, so this checks a prefix; the pass figure
  // is cut after eight decimals and its further digits stay free.
  EXPECT_EQ(json.rfind("{\"minTrials\":30,\"hiPct\":40,\"loPct\":25,\"target\":{\"pass\":0.56890950", 0), 0u) << json;
  const stats::Tally tally{12, 30};
  ASSERT_EQ(report::EntryRoleStatsJson(e.s, e.Selection(), &tally, json), EntryStatsResult::kOk);
  EXPECT_NE(json.find(",\"tally\":{\"hits\":12,\"trials\":30,\"llr\":"), std::string::npos) << json;
  EXPECT_NE(json.find("\"verdict\":\"continue\",\"posteriorTarget\":0.83527170"), std::string::npos) << json;
  // The last 20 characters are exactly this ending. 12 of 30 is 40%, which reaches hiPct at the
  // minimum of 30 trials, so the fixed rule passes while the verdict above is still "continue".
  EXPECT_EQ(json.substr(json.size() - 20), "\"fixedRule\":\"pass\"}}");
}

TEST(EntryRoleStats, SaysWhyThereAreNoFigures) {
  // More hits than trials, on an entry that is otherwise decidable, so the tally alone causes the
  // refusal.
  const stats::Tally badTally{3, 2};
  const struct {
    const char* roleNames;
    double a, b;
    bool preset, selected;
    const stats::Tally* tally;
    EntryStatsResult expected;
  } cases[] = {
      {"ベル", 0.25, 0.40, false, true, nullptr, EntryStatsResult::kNoPreset},
      {"ベル", 0.25, 0.40, true, false, nullptr, EntryStatsResult::kNoPreset},
      {"", 0.25, 0.40, true, true, nullptr, EntryStatsResult::kNoSubRoles},
      {"ベル", 0.30, 0.30, true, true, nullptr, EntryStatsResult::kNotDecidable},
      {"ベル", 0.0, 0.40, true, true, nullptr, EntryStatsResult::kNotDecidable},
      {"ベル", 0.25, 0.40, true, true, &badTally, EntryStatsResult::kBadTally},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.roleNames << " " << c.a << " " << c.b << " " << c.preset);
    Entry e(c.roleNames, c.a, c.b);
    e.s.bPreset = c.preset;
    const report::PresetSelection selection = c.selected ? e.Selection() : report::PresetSelection{};
    // A marker text: a refused call must leave the caller's string as it was.
    std::string json = "unchanged";
    EXPECT_EQ(report::EntryRoleStatsJson(e.s, selection, c.tally, json), c.expected);
    EXPECT_EQ(json, "unchanged");
    EXPECT_STRNE(report::EntryStatsProblem(c.expected), "");
  }
}

}  // namespace

namespace {

TEST(EntryRoleStats, OptionsReachTheFiguresAndOutOfRangeOnesAreSaid) {
  Entry e("ベル", 0.25, 0.40);
  stats::StatsOptions options;
  options.prior = 0.1;
  options.maxTrials = 40;
  stats::RoleStats out;
  ASSERT_EQ(report::ComputeEntryRoleStats(e.s, e.Selection(), options, out), EntryStatsResult::kOk);
  EXPECT_EQ(out.options.prior, 0.1);
  EXPECT_EQ(out.sprtExact.maxTrials, 40);
  // maxTrials stays at the 40 accepted above, so only the prior can be what is refused.
  options.prior = 1.0;
  std::string json = "unchanged";
  EXPECT_EQ(report::EntryRoleStatsJson(e.s, e.Selection(), options, nullptr, json), EntryStatsResult::kBadOptions);
  EXPECT_EQ(json, "unchanged");
  EXPECT_STRNE(report::EntryStatsProblem(EntryStatsResult::kBadOptions), "");
}

}  // namespace
