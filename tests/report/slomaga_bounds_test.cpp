// Values only a hand-edited settings file sets, and tables the computation never
// builds: the Slomaga report stays bounded and defined.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/cp932.h"
#include "report/generate.h"
#include "support/golden.h"

namespace {

// The computed context of the settings, rendered after adjust has changed it.
template <typename Adjust>
std::string RenderAdjusted(const settings::Settings& s, Adjust adjust) {
  engine::JudgeContext ctx;
  EXPECT_TRUE(report::FillJudgeContext(s, {}, ctx));
  EXPECT_EQ(engine::ComputeJudge(ctx), 0);
  adjust(ctx);
  report::ReportText text = report::RenderReport(ctx);
  engine::FreeResults(ctx);
  return text ? std::string(text.get()) : std::string();
}

std::string Render(const settings::Settings& s) {
  return RenderAdjusted(s, [](engine::JudgeContext&) {});
}

size_t CountLines(std::string_view text, std::string_view prefix) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(prefix, at)) != std::string_view::npos; at += prefix.size()) ++n;
  return n;
}

// The listing of one section: from its heading to the end of the text.
std::string_view Listing(std::string_view text) {
  const size_t at = text.find(sj<"●テストプレイ">);
  return at == std::string_view::npos ? std::string_view() : text.substr(at);
}

TEST(SlomagaBounds, TestPlayListingIsHeldAtTenThousandPlays) {
  settings::Settings s;
  for (int32_t n : {INT32_MAX, INT32_MIN, INT32_MIN + 1, 10001, -10001}) {
    SCOPED_TRACE(n);
    s.nTestPlay = n;
    const std::string text = Render(s);
    const std::string_view listing = Listing(text);
    ASSERT_FALSE(listing.empty());
    // A centred listing whose half-width reaches before play 1 starts at play 1.
    EXPECT_EQ(listing.substr(0, listing.find("\r\n")),
              n > 0 ? sj<"●テストプレイ（10000プレイ分）"> : sj<"●テストプレイ（判別開始P前後10000プレイ分）">);
    EXPECT_EQ(CountLines(listing, "MED"), 10000u);
    EXPECT_NE(listing.find("\r\n  1P 2MED1BET\r\n"), std::string_view::npos);
    EXPECT_NE(listing.find("\r\n10000P "), std::string_view::npos);
    EXPECT_EQ(listing.find("10001P"), std::string_view::npos);
  }
  // At the bound nothing is cut.
  s.nTestPlay = 10000;
  EXPECT_EQ(CountLines(Listing(Render(s)), "MED"), 10000u);
}

TEST(SlomagaBounds, ListingNeverReachesPastPlayTenMillion) {
  // A judge play at the top of the range would centre the listing beyond every play
  // a machine reaches; it is moved down so that its last play is 10000000.
  settings::Settings s;
  s.nTestPlay = -5;
  const std::string text = RenderAdjusted(s, [](engine::JudgeContext& ctx) {
    ctx.dropJudgePlay[30] = INT32_MAX;
    ctx.dropJudgePlay[31] = 10000000;
  });
  const std::string_view listing = Listing(text);
  ASSERT_FALSE(listing.empty());
  EXPECT_EQ(CountLines(listing, "MED"), 5u);
  EXPECT_NE(listing.find("\r\n9999996P "), std::string_view::npos);
  EXPECT_NE(listing.find("\r\n10000000P "), std::string_view::npos);
  EXPECT_NE(listing.find(sj<"←CR=31の連続開始点">), std::string_view::npos);
}

TEST(SlomagaBounds, CreditRangeAtTheEndsOfTheRange) {
  settings::Settings s;
  s.uRange = INT32_MAX;  // every display 0..50
  std::string text = Render(s);
  EXPECT_NE(text.find(sj<"それ以外のCR表示の場合\r\n 0 : 1026P\r\n 1 :  996P\r\n">), std::string::npos);
  EXPECT_NE(text.find("\r\n50 : 3841P\r\n"), std::string::npos);
  EXPECT_EQ(CountLines(text, " : "), 50u);

  s.uRange = INT32_MIN;  // an empty window
  text = Render(s);
  EXPECT_EQ(text.find(sj<"それ以外">), std::string::npos);
  s.uRange = -3;
  EXPECT_EQ(Render(s).find(sj<"それ以外">), std::string::npos);
}

TEST(SlomagaBounds, HighestMaxLineWithAnEarlyStepNumberDoesNotOverflow) {
  settings::Settings s;
  s.bResetOO = 0;
  s.bResetSS = 1;
  s.bMorning = 1;
  s.uMaxLine = INT32_MAX;
  const std::string text = Render(s);
  EXPECT_EQ(text.find(sj<"回\r\n">), std::string::npos);
  s.uMaxLine = INT32_MIN;
  EXPECT_EQ(CountLines(Render(s), sj<"を1回\r\n">), 7u);  // drop 2, keep 2, SS 1, morning 2
}

TEST(SlomagaBounds, SSPaceOfAnyPresetSubtractValue) {
  // Only the target and the compared value are checked by the computation; the other
  // settings of a hand-made preset may hold anything, and 3 × s × L leaves 32 bits.
  presets::PresetMachine m;
  std::strcpy(m.name, "X");
  m.noReset = 1;
  m.addValue = 256;
  const int32_t values[6] = {INT32_MAX, INT32_MIN, 98, 98, 100, 100};
  for (int k = 0; k < 6; ++k) m.subtractValues[k] = values[k];
  presets::PresetChoice choice{&m, 6};
  settings::Settings s;
  s.bPreset = 1;
  report::Generation made = report::GenerateReport(s, {&choice, sj<"X設定6">});
  ASSERT_TRUE(made.text);
  const std::string report = made.text.get();
  EXPECT_NE(report.find(sj<"\r\n設定1 :   0.0Pで1CR上がる\r\n設定2 :   0.0Pで1CR下がる\r\n設定3 :  54.9Pで1CR下がる\r\n">),
            std::string::npos);
}

TEST(SlomagaBounds, ContextWithoutResultsRendersWithoutReadingThem) {
  // The renderers run only after a successful computation; should one ever meet a
  // context without results, it writes empty procedures instead of reading nothing.
  engine::JudgeContext ctx;
  ctx.resetSS = 1;
  ctx.morning = 1;
  ctx.testPlays = -5;
  ctx.creditRange = 5;
  ctx.judgeCredit = 30;
  report::ReportText text = report::RenderReport(ctx);
  ASSERT_TRUE(text);
  EXPECT_NE(std::string(text.get()).find(sj<"[朝一設定変更判別手順]">), std::string::npos);
}

}  // namespace
