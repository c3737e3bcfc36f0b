// The charts as a reader sees them: each document is parsed by a real XML parser (Python's
// xml.etree, through svg_dump.py), and every point, tick and marker is checked against
// balances and thresholds computed here from the engine's sequences and the definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart.h"
#include "chart/oc_chart.h"
#include "chart/slomaga_chart.h"
#include "report/generate.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

struct XY {
  double x, y;
};

struct PanelDump {
  std::vector<std::pair<long long, double>> xticks, yticks;
  std::vector<double> jline, judge;
  std::vector<std::string> labels;  // "CLASS TEXT"
  std::map<std::string, XY> marks;
  std::map<std::string, std::vector<XY>> lines;
  std::string band;
};

struct Dump {
  std::string root;
  std::vector<std::string> forbidden, headingLabels;
  std::vector<PanelDump> panels;
};

[[maybe_unused]] std::vector<XY> ParsePoints(const std::string& text) {
  std::vector<XY> points;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) {
    size_t comma = pair.find(',');
    points.push_back({std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1))});
  }
  return points;
}

// Writes svg to a file, runs the parser over it and reads its listing back.
bool ParseChart(const std::string& svg, Dump& dump, std::string& error) {
#ifdef _WIN32
  (void)svg, (void)dump, (void)error;
  return false;
#else
  static int serial = 0;
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("reelbo-chart-" + std::to_string(getpid()) + "-" +
                                      std::to_string(++serial) + ".svg");
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(svg.data(), 1, svg.size(), f);
    std::fclose(f);
  }
  const std::string command = "python3 \"" REELBO_CHART_DUMP "\" \"" + path.string() + "\"";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[65536];
  size_t n;
  while (pipe != nullptr && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = pipe != nullptr ? pclose(pipe) : -1;
  std::filesystem::remove(path);
  if (status != 0) {
    error = "the parser refused the document: " + out;
    return false;
  }
  std::istringstream lines(out);
  std::string line;
  PanelDump* panel = nullptr;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string kind;
    in >> kind;
    std::string rest;
    std::getline(in, rest);
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    std::istringstream fields(rest);
    if (kind == "root") {
      dump.root = rest;
    } else if (kind == "forbidden") {
      dump.forbidden.push_back(rest);
    } else if (kind == "panel") {
      panel = &dump.panels.emplace_back();
    } else if (kind == "label" && panel == nullptr) {
      dump.headingLabels.push_back(rest);
    } else if (panel == nullptr) {
      continue;
    } else if (kind == "xtick" || kind == "ytick") {
      long long label;
      double at;
      fields >> label >> at;
      (kind == "xtick" ? panel->xticks : panel->yticks).push_back({label, at});
    } else if (kind == "jline" || kind == "judge") {
      (kind == "jline" ? panel->jline : panel->judge).push_back(std::stod(rest));
    } else if (kind == "label") {
      panel->labels.push_back(rest);
    } else if (kind == "mark") {
      std::string cls;
      XY at;
      fields >> cls >> at.x >> at.y;
      panel->marks[cls] = at;
    } else if (kind == "line") {
      std::string cls;
      fields >> cls;
      std::string points;
      std::getline(fields, points);
      panel->lines[cls] = ParsePoints(points);
    } else if (kind == "band") {
      panel->band = rest;
    }
  }
  return true;
#endif
}

bool Has(const std::vector<std::string>& labels, const std::string& text) {
  for (const std::string& l : labels) {
    if (l.size() >= text.size() && l.compare(l.size() - text.size(), text.size(), text) == 0) return true;
  }
  return false;
}

// The widths every chart is checked at: the desktop picture and a phone's.
constexpr int kWidths[] = {0, 320};

// Computes ctx from the settings, draws its chart for widthPx and parses it; checks what
// every chart is: small enough, self-contained, scalable, with a dark variant and the
// Japanese fonts, as wide as asked, no text below 12 px on a phone.
// (The result arrays of ctx are owned and freed with it.)
void ChartOf(const settings::Settings& s, engine::JudgeContext& ctx, Dump& dump, int widthPx = 0) {
#ifdef _WIN32
  GTEST_SKIP() << "the XML parser is run through POSIX process calls";
#endif
  ASSERT_TRUE(report::FillJudgeContext(s, {}, ctx));
  ASSERT_EQ(engine::ComputeJudge(ctx), 0);
  std::string svg, error;
  ASSERT_EQ(chart::RenderChart(ctx, svg, widthPx), 0);
  ASSERT_TRUE(ParseChart(svg, dump, error)) << error;
  EXPECT_LE(svg.size(), 200u * 1024u);
  EXPECT_TRUE(dump.forbidden.empty()) << dump.forbidden.front();
  // "0 0 W H W H": the viewBox, then the width and height attributes.
  std::istringstream root(dump.root);
  std::vector<double> fields{std::istream_iterator<double>(root), std::istream_iterator<double>()};
  ASSERT_EQ(fields.size(), 6u) << dump.root;
  EXPECT_EQ(fields[2], widthPx == 0 ? 720 : widthPx) << dump.root;
  EXPECT_EQ(fields[4], fields[2]) << dump.root;
  if (widthPx > 0) {
    for (size_t at = svg.find("font-size:"); at != std::string::npos; at = svg.find("font-size:", at + 1)) {
      EXPECT_GE(std::stoi(svg.substr(at + 10)), 12) << svg.substr(at, 20);
    }
  }
  EXPECT_NE(svg.find("@media (prefers-color-scheme:dark)"), std::string::npos);
  EXPECT_NE(svg.find("\"Hiragino Sans\""), std::string::npos);
  EXPECT_NE(svg.find("\"Noto Sans CJK JP\""), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Slomaga

struct SlomagaCase {
  const char* name;
  int32_t add, target, compared, credit, maxBet, dropOnly, noReset;
};

void PrintTo(const SlomagaCase& c, std::ostream* os) { *os << c.name; }

class SlomagaChart : public ::testing::TestWithParam<SlomagaCase> {};

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// One variant as the test reads it from the context.
struct Variant {
  std::string head;
  const int32_t* sequence;
  int64_t prefix, cycle, base, judgePlay, reference;
};

// Balances after n = 0..plays plays of the sequence read endlessly, by the definition
// A × (codes + base) − 3 × s × n.
std::vector<int64_t> Balances(const Variant& v, int64_t a, int64_t s, int64_t plays) {
  std::vector<int64_t> b;
  int64_t codes = 0;
  for (int64_t n = 0; n <= plays; ++n) {
    if (n > 0) {
      const int64_t i = n - 1 < v.prefix ? n - 1 : v.prefix + (n - 1 - v.prefix) % v.cycle;
      codes += v.sequence[i];
    }
    b.push_back(a * (codes + v.base) - 3 * s * n);
  }
  return b;
}

// The side of J a drawn y stands on, as a balance's sign: below (greater y) is positive.
int Side(double y, double lineY) { return (y > lineY) - (y < lineY); }

void CheckSlomagaPanel(const PanelDump& p, const Variant& v, const SlomagaCase& c) {
  SCOPED_TRACE(v.head);
  EXPECT_TRUE(Has(p.labels, v.head));
  ASSERT_EQ(p.jline.size(), 1u);
  ASSERT_GE(p.xticks.size(), 2u);
  ASSERT_GE(p.yticks.size(), 2u);
  ASSERT_EQ(p.lines.count("target") + p.lines.count("compared"), 2u);
  const double lineY = p.jline[0];
  // The line's credit is a tick of its own.
  EXPECT_TRUE(std::any_of(p.yticks.begin(), p.yticks.end(), [&](const auto& t) {
    return t.first == v.reference && t.second == lineY;
  }));

  // Scales read off the ticks: units per credit and per play.
  const auto& yt = p.yticks;
  const double perCredit = (yt.front().second - yt.back().second) / double(yt.back().first - yt.front().first);
  EXPECT_NEAR(lineY, yt.front().second - (v.reference - yt.front().first) * perCredit, 0.15);
  const auto& xt = p.xticks;
  ASSERT_EQ(xt.front().first, 0);
  const double x0 = xt.front().second;
  const double perPlay = (xt.back().second - x0) / double(xt.back().first);

  const std::vector<XY>& lt = p.lines.at("target");
  const std::vector<XY>& lc = p.lines.at("compared");
  ASSERT_FALSE(lt.empty());
  const int64_t plays = std::llround((lt.back().x - x0) / perPlay);
  EXPECT_NEAR(lc.back().x, lt.back().x, 0.01);
  const std::vector<int64_t> bt = Balances(v, c.add, c.target, plays + 3);
  const std::vector<int64_t> bc = Balances(v, c.add, c.compared, plays + 3);
  auto yOf = [&](int64_t b) { return lineY + double(b) / c.add * perCredit; };
  auto xOf = [&](int64_t n) { return x0 + n * perPlay; };
  // A drawn point is play n of the line when it stands where n's balance puts it, and on
  // the same side of the J line as that balance (on the line when the balance is 0).
  auto isPlay = [&](const XY& q, const std::vector<int64_t>& b, int64_t n) {
    return std::fabs(q.x - xOf(n)) <= 0.11 && Side(q.y, lineY) == Sign(b[n]) &&
           std::fabs(q.y - yOf(b[n])) <= 0.25;
  };

  if (v.judgePlay > 0) {
    const int64_t jp = v.judgePlay;
    // The report's judge play is where the judge condition starts to hold for good: the
    // target line above J and the compared line at or below it from there to the end.
    ASSERT_GT(plays, jp);
    EXPECT_FALSE(bt[jp - 1] < 0 && bc[jp - 1] >= 0);
    for (int64_t n = jp; n <= plays; ++n) {
      ASSERT_TRUE(bt[n] < 0 && bc[n] >= 0) << "play " << n;
    }
    ASSERT_EQ(p.judge.size(), 1u);
    EXPECT_NEAR(p.judge[0], xOf(jp), 0.11);
    ASSERT_EQ(p.marks.count("mark-target") + p.marks.count("mark-compared"), 2u);
    EXPECT_TRUE(isPlay(p.marks.at("mark-target"), bt, jp));
    EXPECT_TRUE(isPlay(p.marks.at("mark-compared"), bc, jp));
    char label[64];
    std::snprintf(label, sizeof label, "判別P %lldP", static_cast<long long>(jp));
    EXPECT_TRUE(Has(p.labels, label)) << label;
  } else {
    EXPECT_TRUE(p.judge.empty());
  }

  for (const auto* line : {&lt, &lc}) {
    const std::vector<int64_t>& b = line == &lt ? bt : bc;
    SCOPED_TRACE(line == &lt ? "target" : "compared");
    if (line->size() == static_cast<size_t>(plays) + 1) {
      // One point per play: point n is play n.
      for (int64_t n = 0; n <= plays; ++n) {
        ASSERT_TRUE(isPlay((*line)[n], b, n)) << "play " << n << " at " << (*line)[n].x << ","
                                              << (*line)[n].y << ", balance " << b[n];
        if (n > 0) {
          ASSERT_LT((*line)[n - 1].x, (*line)[n].x);
        }
      }
      if (v.judgePlay > 0) {
        EXPECT_EQ(p.judge[0], (*line)[v.judgePlay].x);
      }
      continue;
    }
    // Thinned: every point is a play near its x, and every play on either side of a
    // crossing of J, and the judge play with the one before it, is a point.
    ASSERT_GT(plays, chart::kPlainPlays);
    int64_t crossings = 0;
    for (int64_t n = 1; n <= plays; ++n) crossings += Sign(b[n]) != Sign(b[n - 1]);
    EXPECT_LE(line->size(), size_t(4 * chart::kBuckets + 2 * crossings + 3));
    for (size_t i = 0; i < line->size(); ++i) {
      const XY& q = (*line)[i];
      if (i > 0) {
        ASSERT_LE((*line)[i - 1].x, q.x);
      }
      const int64_t n = std::llround((q.x - x0) / perPlay);
      // x is written to a tenth of a unit: the plays within that rounding, and a few more.
      const int64_t window = 3 + std::llround(0.06 / perPlay);
      bool found = false;
      for (int64_t m = std::max<int64_t>(0, n - window); m <= std::min(plays, n + window) && !found; ++m) {
        found = isPlay(q, b, m);
      }
      ASSERT_TRUE(found) << "point " << q.x << "," << q.y << " near play " << n;
    }
    auto drawn = [&](int64_t n) {
      for (const XY& q : *line) {
        if (isPlay(q, b, n)) return true;
      }
      return false;
    };
    for (int64_t n = 1; n <= plays; ++n) {
      if (Sign(b[n]) != Sign(b[n - 1])) {
        ASSERT_TRUE(drawn(n - 1) && drawn(n)) << "crossing at play " << n;
      }
    }
    if (v.judgePlay > 0) {
      EXPECT_TRUE(drawn(v.judgePlay - 1) && drawn(v.judgePlay));
    }
    EXPECT_TRUE(drawn(0) && drawn(plays));
  }
}

TEST_P(SlomagaChart, PointsTicksAndJudgePlayFollowTheBalances) {
  const SlomagaCase& c = GetParam();
  const settings::Settings s{.uCR = c.credit, .bResetOO = c.dropOnly, .bFixedMB = c.maxBet >= 0,
                             .uMaxBet = c.maxBet, .bNoReset = c.noReset, .uAdd = c.add,
                             .uHigh = c.target, .uLow = c.compared};
  for (int widthPx : kWidths) {
  SCOPED_TRACE(widthPx);
  engine::JudgeContext ctx;
  Dump dump;
  ChartOf(s, ctx, dump, widthPx);
  if (HasFatalFailure() || IsSkipped()) return;
  char legend[64];
  std::snprintf(legend, sizeof legend, "判別対象 (減算値%d)", c.target);
  EXPECT_TRUE(Has(dump.headingLabels, legend)) << legend;
  std::snprintf(legend, sizeof legend, "比較対象 (減算値%d)", c.compared);
  EXPECT_TRUE(Has(dump.headingLabels, legend)) << legend;
  std::snprintf(legend, sizeof legend, "判別CR %d", c.credit);
  EXPECT_TRUE(Has(dump.headingLabels, c.noReset ? "リミットCR" : legend)) << legend;

  std::vector<Variant> variants;
  const int64_t j = c.credit, l = ctx.limitCycleLen;
  if (c.noReset) {
    variants.push_back({"SS（リミットCRから周期を繰り返す）", ctx.limitCycle.get(), 0, l, 0, 0, 0});
  } else {
    variants.push_back({c.dropOnly ? "BIG終了後" : "BIG終了後（クレジットを落とす場合）",
                        ctx.dropSeq.get(), ctx.dropSeqPrefix, l, 0, ctx.dropJudgePlay[j], j});
    if (!c.dropOnly) {
      variants.push_back({"BIG終了後（クレジットを落とさない場合）", ctx.keepSeq.get(),
                          ctx.keepSeqPrefix, l, j - 50, ctx.keepJudgePlay[j], j});
    }
  }
  EXPECT_EQ(dump.panels.size(), variants.size());
  for (size_t i = 0; i < variants.size() && i < dump.panels.size(); ++i) {
    CheckSlomagaPanel(dump.panels[i], variants[i], c);
  }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SlomagaChart,
    ::testing::Values(
        SlomagaCase{"Defaults", 256, 100, 97, 30, -1, 1, 0},
        SlomagaCase{"BothVariants", 256, 100, 97, 30, -1, 0, 0},
        SlomagaCase{"KeepWithoutBetButton_J50", 256, 100, 97, 50, -1, 0, 0},
        SlomagaCase{"FixedMaxBet_J1_M5", 256, 100, 97, 1, 5, 0, 0},
        SlomagaCase{"TwoKinds", 256, 99, 98, 30, -1, 0, 0},
        SlomagaCase{"LevelTarget_A150", 150, 100, 97, 30, -1, 0, 0},
        SlomagaCase{"SharedJudgePlays_A100", 100, 43, 38, 30, -1, 0, 0},
        SlomagaCase{"NoResetCycle", 256, 100, 97, 30, -1, 1, 1},
        SlomagaCase{"NoResetLongCycle", 998, 665, 664, 1, 11, 0, 1},
        // Thinned: the longest keep prefix and the latest judge plays of the domain.
        SlomagaCase{"LongKeepPrefix_A998_J0_M11", 998, 665, 664, 0, 11, 0, 0},
        SlomagaCase{"LatestJudgePlay_A999_J0_M11", 999, 666, 665, 0, 11, 0, 0},
        SlomagaCase{"Slowest_A983_J2_M17", 983, 655, 654, 2, 17, 0, 0},
        SlomagaCase{"ManyCrossings_A970_J0", 970, 479, 478, 0, -1, 0, 0},
        SlomagaCase{"LongCycle_A995_J0", 995, 333, 332, 0, -1, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------------------------------
// Slogai

struct SlogaiCase {
  const char* name;
  int32_t add, target, compared, maxPlays, evenOnly;
};

void PrintTo(const SlogaiCase& c, std::ostream* os) { *os << c.name; }

class SlogaiChart : public ::testing::TestWithParam<SlogaiCase> {};

struct Bar {
  double left, right, bottom, top;
};

std::vector<Bar> ParseBand(const std::string& d) {
  std::vector<Bar> bars;
  double x0, y0, x1, y1, x2;
  const char* s = d.c_str();
  int used = 0;
  while (std::sscanf(s, "M%lf %lfH%lfV%lfH%lfZ%n", &x0, &y0, &x1, &y1, &x2, &used) == 5) {
    bars.push_back({x0, x1, y0, y1});
    s += used;
  }
  EXPECT_EQ(*s, '\0') << "band path not read to its end: " << s;
  return bars;
}

TEST_P(SlogaiChart, BandsAreThePayoutsTheReportLists) {
  const SlogaiCase& c = GetParam();
  const settings::Settings s{.bSlogai = 1, .uMax = c.maxPlays, .bEven = c.evenOnly, .uAdd = c.add,
                             .uHigh = c.target, .uLow = c.compared};
  for (int widthPx : kWidths) {
  SCOPED_TRACE(widthPx);
  engine::JudgeContext ctx;
  Dump dump;
  ChartOf(s, ctx, dump, widthPx);
  if (HasFatalFailure() || IsSkipped()) return;
  ASSERT_EQ(dump.panels.size(), 1u);
  const PanelDump& p = dump.panels[0];
  const auto& xt = p.xticks;
  const auto& yt = p.yticks;
  ASSERT_GE(xt.size(), 2u);
  ASSERT_GE(yt.size(), 2u);
  const double perPlay = (xt.back().second - xt.front().second) / double(xt.back().first - xt.front().first);
  const double perPayout = (yt.front().second - yt.back().second) / double(yt.back().first - yt.front().first);
  auto xOf = [&](double plays) { return xt.front().second + (plays - xt.front().first) * perPlay; };
  auto yOf = [&](double payout) { return yt.front().second - (payout - yt.front().first) * perPayout; };

  // Row P: thresholds of play P + 1, ⌈3 × i × s ÷ A⌉, raised to even under the rule.
  const int64_t step = c.evenOnly ? 2 : 1;
  struct Row {
    int64_t t, c, rawT, rawC;
  };
  std::vector<Row> rows;
  for (int64_t i = 1; i <= c.maxPlays; ++i) {
    const int64_t t = (3 * i * c.target + c.add - 1) / c.add, cc = (3 * i * c.compared + c.add - 1) / c.add;
    rows.push_back({t + (c.evenOnly ? t % 2 : 0), cc + (c.evenOnly ? cc % 2 : 0), t, cc});
  }
  const std::vector<Bar> bars = ParseBand(p.band);
  const std::vector<XY>& lt = p.lines.at("target");
  const std::vector<XY>& lc = p.lines.at("compared");
  if (c.maxPlays <= chart::kPlainPlays) {
    // One bar per row that lists payouts, from C − ½ to the last listed payout + ½.
    size_t k = 0;
    for (int64_t r = 0; r < c.maxPlays; ++r) {
      const Row& row = rows[r];
      if (row.c >= row.t) continue;
      const int64_t last = row.c + (row.t - 1 - row.c) / step * step;
      ASSERT_LT(k, bars.size()) << "no bar for P " << r;
      const Bar& b = bars[k++];
      EXPECT_NEAR(b.left, xOf(r), 0.11) << "P " << r;
      EXPECT_NEAR(b.right, xOf(r + 1), 0.11) << "P " << r;
      EXPECT_NEAR(b.bottom, yOf(row.c - 0.5), 0.11) << "P " << r;
      EXPECT_NEAR(b.top, std::min(yOf(last + 0.5), b.bottom - 1), 0.11) << "P " << r;
    }
    EXPECT_EQ(k, bars.size());
    ASSERT_EQ(lt.size(), rows.size());
    ASSERT_EQ(lc.size(), rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      EXPECT_NEAR(lt[r].x, xOf(r + 0.5), 0.11);
      EXPECT_NEAR(lt[r].y, yOf(rows[r].rawT - 0.5), 0.11) << "P " << r;
      EXPECT_NEAR(lc[r].y, yOf(rows[r].rawC - 0.5), 0.11) << "P " << r;
    }
  } else {
    // Thinned: every listed payout of every row lies within the bar over that row.
    EXPECT_LE(bars.size(), size_t(chart::kBuckets));
    EXPECT_LE(lt.size(), size_t(2 * chart::kBuckets));
    for (int64_t r = 0; r < c.maxPlays; ++r) {
      const Row& row = rows[r];
      if (row.c >= row.t) continue;
      const int64_t last = row.c + (row.t - 1 - row.c) / step * step;
      const double mid = xOf(r + 0.5);
      bool covered = false;
      for (const Bar& b : bars) {
        covered = covered || (b.left <= mid && mid <= b.right && b.bottom >= yOf(row.c) - 0.06 &&
                              b.top <= yOf(last) + 0.06);
      }
      ASSERT_TRUE(covered) << "P " << r;
    }
  }
  EXPECT_TRUE(Has(dump.headingLabels, "次が判別Pとなる払い出し"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, SlogaiChart,
    ::testing::Values(SlogaiCase{"Defaults", 256, 100, 97, 100, 0},
                      SlogaiCase{"EvenOnly", 256, 100, 97, 100, 1},
                      SlogaiCase{"WideBands_A256_C90_999", 256, 100, 90, 999, 0},
                      SlogaiCase{"WideEvenBands_A100_C10", 100, 60, 10, 300, 1},
                      SlogaiCase{"OnePlay", 256, 100, 97, 1, 0},
                      SlogaiCase{"ThinnedRows_5000", 256, 100, 97, 5000, 1}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace

// ---------------------------------------------------------------------------------------
// The chance to pass against the true rate

namespace {

// Reference pass chances (tests/data/stats, exact fractions) for rates 0.25 and 0.40 at
// the ends of the drawn range, 0.15 and 0.50: the report's rule at 30 trials, the designed
// rule (107 trials, 35 or more) and the sequential test limited to 90 trials.
TEST(OcChart, DrawsTheThreeRulesWithExactPointsAndBothRates) {
#ifdef _WIN32
  GTEST_SKIP() << "the XML parser is run through POSIX process calls";
#endif
  stats::RoleStats s;
  ASSERT_TRUE(stats::ComputeRoleStats(0.25, 0.40, s));
  std::string svg;
  chart::RenderOcChart(s, "機種<A>&設定6", svg);
  Dump dump;
  std::string error;
  ASSERT_TRUE(ParseChart(svg, dump, error)) << error;
  EXPECT_TRUE(dump.forbidden.empty());
  EXPECT_EQ(dump.root, "0 0 360 340 360 340");
  EXPECT_NE(svg.find("@media (prefers-color-scheme:dark)"), std::string::npos);
  EXPECT_NE(svg.find("\"Noto Sans CJK JP\""), std::string::npos);
  // Drawn for 360 px: no text below 11 px.
  for (size_t at = svg.find("font-size:"); at != std::string::npos; at = svg.find("font-size:", at + 1)) {
    EXPECT_GE(std::stoi(svg.substr(at + 10)), 11) << svg.substr(at, 20);
  }
  EXPECT_TRUE(Has(dump.headingLabels, "機種<A>&設定6"));
  EXPECT_TRUE(Has(dump.headingLabels, "報告の判定（30回）"));
  EXPECT_TRUE(Has(dump.headingLabels, "必要な判定（107回中35回以上）"));
  EXPECT_TRUE(Has(dump.headingLabels, "逐次検定（上限90回）"));
  ASSERT_EQ(dump.panels.size(), 1u);
  const PanelDump& p = dump.panels[0];
  EXPECT_TRUE(Has(p.labels, "低設定 25.0%"));
  EXPECT_TRUE(Has(p.labels, "高設定 40.0%"));
  // Plot from x 46 to 348, chance 0 at y 296 and 1 at y 116.
  const struct {
    const char* cls;
    double at15, at50;
  } curves[] = {
      {"fixed", 0.0007877320716585519, 0.8997557889670134},
      {"design", 3.5733490850752693e-06, 0.9998968126629039},
      {"sprt", 0.00019604663698869057, 0.9963576674266195},
  };
  for (const auto& c : curves) {
    SCOPED_TRACE(c.cls);
    ASSERT_EQ(p.lines.count(c.cls), 1u);
    const std::vector<XY>& line = p.lines.at(c.cls);
    ASSERT_GE(line.size(), 101u);
    EXPECT_DOUBLE_EQ(line.front().x, 46);
    EXPECT_DOUBLE_EQ(line.back().x, 348);
    EXPECT_NEAR(line.front().y, 296 - 180 * c.at15, 0.051);
    EXPECT_NEAR(line.back().y, 296 - 180 * c.at50, 0.051);
    for (size_t i = 1; i < line.size(); ++i) {
      EXPECT_GT(line[i].x, line[i - 1].x);
      EXPECT_LE(line[i].y, line[i - 1].y + 0.1) << i;  // the chance to pass grows with the rate
    }
  }
}

}  // namespace

namespace {

// The criterion's largest count: no designed rule and no sequential curve, each said in
// the legend; the report's rule still drawn.
TEST(OcChart, SaysWhatItLeavesOut) {
#ifdef _WIN32
  GTEST_SKIP() << "the XML parser is run through POSIX process calls";
#endif
  double b = 0.4;
  for (int i = 0; i < 1000; ++i) b = std::nextafter(b, 1.0);
  stats::RoleStats s;
  ASSERT_TRUE(stats::ComputeRoleStats(0.4, b, s));
  std::string svg;
  chart::RenderOcChart(s, "X", svg);
  Dump dump;
  std::string error;
  ASSERT_TRUE(ParseChart(svg, dump, error)) << error;
  EXPECT_TRUE(Has(dump.headingLabels, "必要な判定：100万回を超えるため省略"));
  EXPECT_TRUE(Has(dump.headingLabels, "逐次検定（上限6442450920回）：計算量が多く省略"));
  ASSERT_EQ(dump.panels.size(), 1u);
  EXPECT_EQ(dump.panels[0].lines.size(), 1u);
  EXPECT_GE(dump.panels[0].lines.count("fixed"), 1u);
}

}  // namespace
