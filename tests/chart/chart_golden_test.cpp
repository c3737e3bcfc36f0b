// The charts of the default settings, byte for byte. After a deliberate change of the
// picture, write the new files with
//   reelbo-report --svg tests/data/golden/chart_default.svg
//   reelbo-report bSlogai=1 --svg tests/data/golden/chart_slogai_default.svg
// and look at them before committing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/svg.h"
#include "support/golden.h"

namespace {

struct GoldenCase {
  const char* name;
  const char* file;
  int32_t slogai;
};

void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class ChartGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ChartGolden, IsTheRecordedDocument) {
  settings::Settings s;
  s.bSlogai = GetParam().slogai;
  std::string svg = "stale";
  ASSERT_EQ(chart::GenerateChart(s, {}, svg), 0);
  EXPECT_SAME_UTF8_TEXT(svg, testsupport::ReadTestData(std::string("golden/") + GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(Defaults, ChartGolden,
                         ::testing::Values(GoldenCase{"Slomaga", "chart_default.svg", 0},
                                           GoldenCase{"Slogai", "chart_slogai_default.svg", 1}),
                         [](const auto& p) { return std::string(p.param.name); });

// The desktop picture for no width and for desktop widths; a phone layout below.
TEST(Chart, DesktopWidthsDrawTheDesktopPicture) {
  settings::Settings s;
  std::string desktop, wide, phone;
  ASSERT_EQ(chart::GenerateChart(s, {}, desktop), 0);
  ASSERT_EQ(chart::GenerateChart(s, {}, wide, 1280), 0);
  EXPECT_EQ(wide, desktop);
  ASSERT_EQ(chart::GenerateChart(s, {}, phone, 100), 0);
  EXPECT_EQ(phone.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 240 ", 0), 0u) << phone.substr(0, 100);
  for (int width : {0, 720, 5000}) EXPECT_FALSE(chart::LayoutFor(width).phone) << width;
  const chart::Layout narrow = chart::LayoutFor(719);
  EXPECT_TRUE(narrow.phone);
  EXPECT_EQ(narrow.width, 7190);
}

TEST(Chart, PhoneTextsWrapAtMarksAndBetweenCharactersButNotInsideWords) {
  const struct {
    const char* text;
    chart::Tenths size, width;
    std::vector<std::string> lines;
  } cases[] = {
      // 928 + 1568 tenths up to the second ／, which keeps more than half the line.
      {"加算値256／判別対象減算値100／比較対象減算値97", 160, 2960,
       {"加算値256／判別対象減算値100／", "比較対象減算値97"}},
      // No mark in the second half: between two characters.
      {"※判別P以降、判別対象は判別CRより上、比較対象は判別CR以下", 120, 2160,
       {"※判別P以降、判別対象は判別CRより上、", "比較対象は判別CR以下"}},
      {"abc defgh", 100, 300, {"abc", "defgh"}},
      {"abcdefgh", 100, 200, {"abcdefgh"}},
      {"短い", 120, 2000, {"短い"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(chart::WrapText(c.text, c.size, c.width), c.lines);
  }
}

TEST(Chart, SettingsThatMakeNoReportMakeNoChart) {
  struct Case {
    int32_t slogai, noReset, high, low;
    int code;
  };
  for (const Case& c : {Case{0, 0, 97, 97, engine::kErrorBadSubtract},  // equal values
                        Case{0, 0, 171, 97, engine::kErrorReturnRate},  // 513 > 512
                        Case{1, 1, 100, 97, engine::kErrorNoReset}}) {
    settings::Settings s;
    s.bSlogai = c.slogai;
    s.bNoReset = c.noReset;
    s.uHigh = c.high;
    s.uLow = c.low;
    std::string svg = "stale";
    EXPECT_EQ(chart::GenerateChart(s, {}, svg), c.code);
    EXPECT_EQ(svg, "");
  }
  settings::Settings s;
  s.bPreset = 1;  // the preset input with nothing selected
  std::string svg;
  EXPECT_EQ(chart::GenerateChart(s, {}, svg), engine::kErrorBadSubtract);

  // A context that was never computed (or whose results were released) draws nothing.
  for (int32_t method : {engine::MethodSlomaga, engine::MethodSlogai}) {
    engine::JudgeContext ctx;
    ctx.method = method;
    svg = "stale";
    EXPECT_EQ(chart::RenderChart(ctx, svg), engine::kErrorBadSubtract);
    EXPECT_EQ(svg, "");
  }
}

TEST(Chart, MachineNamesAreEscapedAndControlCharactersDropped) {
  // A title as a preset entry would give it (Shift-JIS); the bytes after the markup are
  // "判別" in Shift-JIS.
  engine::JudgeContext ctx;
  ctx.addValue = 256;
  ctx.subtractValues[0] = 97;
  ctx.subtractValues[1] = 100;
  ctx.judgeCredit = 30;
  std::snprintf(ctx.title, sizeof ctx.title, "%s", "A&B <\"x'>\x01\x94\xbb\x95\xca");
  ASSERT_EQ(engine::ComputeJudge(ctx), 0);
  std::string svg;
  ASSERT_EQ(chart::RenderChart(ctx, svg), 0);
  engine::FreeResults(ctx);
  const std::string escaped = "A&amp;B &lt;&quot;x&apos;&gt; \xe5\x88\xa4\xe5\x88\xa5";
  EXPECT_NE(svg.find("<title>" + escaped + "</title>"), std::string::npos) << svg.substr(0, 400);
  EXPECT_NE(svg.find(">" + escaped + "</text>"), std::string::npos);
  EXPECT_EQ(svg.find("A&B"), std::string::npos);
}

}  // namespace
