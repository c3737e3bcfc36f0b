/*
 * Draws how likely each decision rule is to pass a machine, as curves over its true rate.
 * RenderOcChart derives one axis and one list of rates from the two rates compared, and the frame
 * and all curves share them, so they line up. Whether the sequential test is drawn is decided
 * once, before the heading, because the legend and the curves must agree on it. The elements are
 * written straight into the caller's string in drawing order, so later curves lie over earlier
 * ones.
 */
#include "chart/oc_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "chart/svg.h"

namespace chart {

namespace {

// The layout, in tenths of a viewBox unit (one unit a pixel at 360 px).
constexpr Tenths kOcWidth = 3600;
constexpr Tenths kLeft = 460, kRight = 3480;
// The room above the frame holds the heading: legend lines at 580, 750 and 920, then the rate
// notes at 1100. Below it come the tick labels at 3100 and the axis caption at 3280, inside the
// height of 3400. Moving the frame means checking these offsets too.
constexpr Tenths kTop = 1160, kBottom = 2960;
constexpr Tenths kOcHeight = 3400;

Tenths Round(double v) { return static_cast<Tenths>(std::llround(v)); }

// Maps a rate to a horizontal position and needs hi > lo. With lo 0.3 and hi 0.7, rate 0.4 lies a
// quarter of the way along: 460 + 755 = 1215, which is 121.5 units.
struct Axis {
  double lo, hi;
  Tenths X(double p) const { return kLeft + Round((p - lo) / (hi - lo) * static_cast<double>(kRight - kLeft)); }
};
Tenths Y(double chance) { return kBottom - Round(chance * static_cast<double>(kBottom - kTop)); }

// Okabe-Ito colours, told apart by dashes as well: blue, vermillion and bluish green on
// white; sky blue, orange and bluish green on black.
constexpr DocumentStyle kOcStyle{
    "12px",
    ".title{font-size:15px;font-weight:bold}\n"
    ".xtick,.ytick,.note{font-size:11px}\n",
    ".level{stroke:#888;stroke-width:1;stroke-dasharray:1 3}\n"
    ".rate{stroke:#555;stroke-width:1.2;stroke-dasharray:4 3}\n"
    ".sprt,.fixed,.design{fill:none;stroke-width:2.2;stroke-linejoin:round}\n"
    ".sprt{stroke:#0072B2}\n"
    ".fixed{stroke:#D55E00;stroke-dasharray:7 4}\n"
    ".design{stroke:#009E73;stroke-dasharray:2 3}\n",
    ".frame,.level{stroke:#999}\n"
    ".rate{stroke:#bbb}\n"
    ".sprt{stroke:#56B4E9}\n"
    ".fixed{stroke:#E69F00}\n",
};

// The format must take exactly one double. For 0.05 the default gives "5.0%", while the "%.3g%%"
// of the heading gives "5%" and still shows very small levels.
std::string Percent(double p, const char* format = "%.1f%%") {
  char text[32];
  std::snprintf(text, sizeof text, format, 100.0 * p);
  return text;
}

// Joins the points in the order of rates; chances must hold at least as many values.
void Curve(SvgWriter& svg, const char* cls, const Axis& axis, const std::vector<double>& rates,
           const std::vector<double>& chances) {
  svg.Put("<polyline class=\"");
  svg.Put(cls);
  svg.Put("\" points=\"");
  for (size_t i = 0; i < rates.size(); ++i) {
    if (i > 0) svg.Put(" ");
    svg.Num(axis.X(rates[i]));
    svg.Put(",");
    svg.Num(Y(chances[i]));
  }
  svg.Put("\"/>\n");
}

// The title, the error levels under it and the legend, one rule a line.
void DrawOcHeading(SvgWriter& out, const stats::RoleStats& s, std::string_view title, bool withSprt) {
  out.Text("title", 120, 220, "start", title);
  char text[160];
  std::snprintf(text, sizeof text, "合格の確率（誤判定 低設定%s・高設定%s以下）",
                Percent(s.options.alpha, "%.3g%%").c_str(), Percent(s.options.beta, "%.3g%%").c_str());
  out.Text("sub", 120, 400, "start", text);

  struct Entry {
    const char* cls;
    std::string label;
  };
  // Each label is copied into a string, so the one text buffer can be reused for the next entry.
  // An empty class marks a rule that is not drawn: its line keeps its place and text but gets no
  // colour sample.
  std::vector<Entry> legend;
  std::snprintf(text, sizeof text, "報告の判定（%d回）", s.criterion.minTrials);
  legend.push_back({"fixed", text});
  if (s.design.found) {
    std::snprintf(text, sizeof text, "必要な判定（%lld回中%lld回%s）", static_cast<long long>(s.design.trials),
                  static_cast<long long>(s.design.cut), s.design.passHigh ? "以上" : "以下");
    legend.push_back({"design", text});
  } else {
    legend.push_back({"", "必要な判定：100万回を超えるため省略"});
  }
  // Both formats take the same single argument, the trial limit, so the choice between them is
  // free.
  std::snprintf(text, sizeof text, withSprt ? "逐次検定（上限%lld回）" : "逐次検定（上限%lld回）：計算量が多く省略",
                static_cast<long long>(s.sprtExact.maxTrials));
  legend.push_back({withSprt ? "sprt" : "", text});
  Tenths y = 580;
  for (const Entry& e : legend) {
    if (*e.cls != '\0') out.Line(e.cls, 120, y - 40, 420, y - 40);
    out.Text("legend", 480, y, "start", e.label);
    y += 170;
  }
}

// The frame: the rate in percent along, the chance to pass up; the error levels and the
// two rates across it.
void DrawOcFrame(SvgWriter& out, const stats::RoleStats& s, const Axis& axis) {
  char text[160];
  const double span = (axis.hi - axis.lo) * 100;
  const int64_t step = TickStep(static_cast<int64_t>(std::ceil(span)), 5);
  std::vector<Tick> xTicks, yTicks;
  // Starts at the first multiple of step inside the axis: a left end of 28.7 % with step 10 gives
  // 30. The 1e-9 absorbs rounding at both ends; 0.07 * 100 comes out slightly above 7 and would
  // otherwise lose its tick at 7.
  for (int64_t v = static_cast<int64_t>(std::ceil(axis.lo * 100 / step - 1e-9)) * step; v <= axis.hi * 100 + 1e-9;
       v += step) {
    xTicks.push_back({v, axis.X(static_cast<double>(v) / 100)});
  }
  for (int v = 0; v <= 100; v += 25) yTicks.push_back({v, Y(v / 100.0)});
  DrawGridAndFrame(out, kLeft, kTop, kRight, kBottom, xTicks, yTicks);
  for (const Tick& t : xTicks) {
    std::snprintf(text, sizeof text, "%lld%%", static_cast<long long>(t.label));
    out.Text("xtick", t.at, kBottom + 140, "middle", text);
  }
  for (const Tick& t : yTicks) {
    std::snprintf(text, sizeof text, "%lld%%", static_cast<long long>(t.label));
    out.Text("ytick", kLeft - 50, t.at, "end", text, " dy=\"0.35em\"");
  }
  out.Text("axis", kRight, kBottom + 320, "end", "真の出現率");
  // The error levels: a compared machine should pass at most alpha, a target one at least 1 - beta.
  out.Line("level", kLeft, Y(s.options.alpha), kRight, Y(s.options.alpha));
  out.Line("level", kLeft, Y(1 - s.options.beta), kRight, Y(1 - s.options.beta));
  for (const auto& [rate, name] : {std::pair{s.rateA, "低設定"}, std::pair{s.rateB, "高設定"}}) {
    const Tenths x = axis.X(rate);
    out.Line("rate", x, kTop, x, kBottom);
    std::snprintf(text, sizeof text, "%s %s", name, Percent(rate).c_str());
    // The lower rate's note ends left of its line and the higher one's starts right of it, so
    // close rates don't write over each other. Comparing with the midpoint works whichever of
    // rateA and rateB is larger.
    const bool leftOfOther = rate < (s.rateA + s.rateB) / 2;
    out.Text("note", leftOfOther ? x - 30 : x + 30, kTop - 60, leftOfOther ? "end" : "start", text);
  }
}

// The chance to pass of each rule at the rates drawn.
void DrawOcCurves(SvgWriter& out, const stats::RoleStats& s, const Axis& axis, const std::vector<double>& rates,
                  bool withSprt) {
  // One buffer serves all the rules: each fills all kOcPoints values before its curve is written.
  // rates must have that many entries as well.
  std::vector<double> chances(kOcPoints);
  for (int i = 0; i < kOcPoints; ++i) chances[i] = stats::FixedRulePassChance(s.criterion, s.criterion.minTrials, rates[i]);
  Curve(out, "fixed", axis, rates, chances);
  if (s.design.found) {
    for (int i = 0; i < kOcPoints; ++i) chances[i] = stats::DesignPassChance(s.design, rates[i]);
    Curve(out, "design", axis, rates, chances);
  }
  if (withSprt) {
    for (int i = 0; i < kOcPoints; ++i) {
      // Uses the same trial limit that the legend states.
      chances[i] = stats::ComputeSprtEnding(s.sprt, rates[i], s.sprtExact.maxTrials).pass;
    }
    Curve(out, "sprt", axis, rates, chances);
  }
}

}  // namespace

void RenderOcChart(const stats::RoleStats& s, std::string_view title, std::string& svg) {
  svg.clear();
  SvgWriter out(svg);
  const double low = std::min(s.rateA, s.rateB), high = std::max(s.rateA, s.rateB);
  // Leaves 10 points of rate on either side but stays within 0 and 1: rates 0.387 and 0.457 give
  // an axis from 0.287 to 0.557.
  const Axis axis{std::max(0.0, low - 0.1), std::min(1.0, high + 0.1)};
  std::vector<double> rates(kOcPoints);
  for (int i = 0; i < kOcPoints; ++i) {
    // The last rate is set to axis.hi itself, so rounding in the interpolation cannot carry it
    // past the end, which may be 1.
    rates[i] = i == kOcPoints - 1 ? axis.hi : axis.lo + (axis.hi - axis.lo) * i / (kOcPoints - 1);
  }
  // The curve repeats the exact calculation at every point, so the recorded work is multiplied by
  // kOcPoints before it is held against the bound. Figures cheap enough to compute once can
  // therefore still go without a curve.
  const bool withSprt = s.sprtExact.computed && s.sprtExact.work * kOcPoints <= stats::kSprtExactWork;

  BeginDocument(out, kOcWidth, kOcHeight, title, kOcStyle);
  DrawOcHeading(out, s, title, withSprt);
  out.Put("<g class=\"panel\">\n");
  DrawOcFrame(out, s, axis);
  DrawOcCurves(out, s, axis, rates, withSprt);
  out.Put("</g>\n");
  EndDocument(out);
}

}  // namespace chart
