// The Slogai chart: the payouts that make the next play the judge play.
//
// Row P (plays made, 0..maxPlays − 1) takes the thresholds of play i = P + 1 from the
// engine's table, T (target) and C (compared); with the even-only rule each odd one is
// raised by 1. Its band holds the payouts C, C + step, ... below T (step 2 with the rule),
// the payouts the report lists for P; a row with C ≥ T has none. The band of row P is drawn
// from payout C − ½ to the last listed payout + ½ (at least one unit high, so a single payout
// shows) over the width of play P; the two threshold lines run along the lower edges of
// payouts C and T, so without the rule they bound the band. Past kPlainPlays rows the rows are
// cut into kBuckets equal runs, each drawn as one bar from its lowest to its highest listed
// payout and one point per line at the run's first and last row.
#include <algorithm>
#include <cstdio>

#include "chart/slomaga_chart.h"

namespace chart {

namespace {

constexpr Tenths kPlotOffset = 420;  // from the heading's end
constexpr Tenths kPlotHeight = 2600;
constexpr Tenths kPhonePlotHeight = 2000;

struct Row {
  int64_t target, compared;  // thresholds as the report uses them (after the even rule)
  int64_t rawTarget, rawCompared;
};

}  // namespace

void DrawSlogaiChart(SvgWriter& svg, const Layout& layout, const engine::JudgeContext& ctx, int target,
                     int compared) {
  const int64_t rows = ctx.maxPlays;
  const int32_t* table = ctx.thresholdTable.get();
  const int64_t step = ctx.evenOnly ? 2 : 1;
  auto rowAt = [&](int64_t p) {
    Row r{table[2 * p], table[2 * p + 1], table[2 * p], table[2 * p + 1]};
    if (ctx.evenOnly) {
      r.target += r.target & 1;
      r.compared += r.compared & 1;
    }
    return r;
  };
  int64_t highest = 1;
  for (int64_t p = 0; p < rows; ++p) highest = std::max({highest, rowAt(p).target, rowAt(p).rawTarget});
  const int64_t payStep = TickStep(highest, layout.ySteps);
  const int64_t payTop = CeilDiv(highest, payStep) * payStep;

  // Half plays and half payouts, so that the middles and edges of rows and payouts are
  // whole values of the scales.
  const std::string title = ChartTitle(ctx.title, ctx.addValue, target, compared);
  char text[128];
  std::snprintf(text, sizeof text, "スロガイ式　%dPまで%s", ctx.maxPlays,
                ctx.evenOnly ? "　偶数払い出しのみ" : "");
  const Heading heading = MakeHeading(layout, title, text);
  const Plot plot{heading.height + kPlotOffset, layout.phone ? kPhonePlotHeight : kPlotHeight};
  const Scale x{0, 2 * rows, layout.plotLeft, layout.Right()};
  const Scale y{0, 2 * payTop, plot.Bottom(), plot.top};

  const std::vector<std::string_view> notes = {"※BIG終了後P回消化した時点の払い出しが帯の中なら次のプレイが判別P"};
  BeginDocument(svg, layout, plot.Bottom() + 540 + NotesHeight(layout, notes) + (layout.phone ? 200 : 220), title);
  DrawHeading(svg, layout, heading, target, compared, "band", "次が判別Pとなる払い出し");
  svg.Put("<g class=\"panel\">\n");
  DrawAxes(svg, layout, plot, TicksOf(0, rows, TickStep(rows, layout.xSteps), x, 2), TicksOf(0, payTop, payStep, y, 2),
           "消化プレイ数 P", "払い出し枚数 OUT");

  const int64_t buckets = rows > kPlainPlays ? kBuckets : rows;
  std::string band, targetLine, comparedLine;
  SvgWriter bandOut(band), targetOut(targetLine), comparedOut(comparedLine);
  auto point = [&](SvgWriter& out, int64_t p, int64_t payout) {
    if (p > 0) out.Put(" ");
    out.Num(x.At(2 * p + 1));
    out.Put(",");
    out.Num(y.At(2 * payout - 1));
  };
  for (int64_t b = 0; b < buckets; ++b) {
    const int64_t first = b * rows / buckets, last = (b + 1) * rows / buckets - 1;
    int64_t low = -1, high = -1;
    for (int64_t p = first; p <= last; ++p) {
      const Row r = rowAt(p);
      if (r.compared >= r.target) continue;
      const int64_t top = r.compared + (r.target - 1 - r.compared) / step * step;
      if (low < 0 || r.compared < low) low = r.compared;
      high = std::max(high, top);
    }
    for (int64_t p = first;; p = last) {
      const Row r = rowAt(p);
      point(targetOut, p, r.rawTarget);
      point(comparedOut, p, r.rawCompared);
      if (p == last) break;
    }
    if (low < 0) continue;
    const Tenths bottom = y.At(2 * low - 1);
    const Tenths top = std::min(y.At(2 * high + 1), bottom - 10);
    bandOut.Put("M");
    bandOut.Num(x.At(2 * first));
    bandOut.Put(" ");
    bandOut.Num(bottom);
    bandOut.Put("H");
    bandOut.Num(x.At(2 * last + 2));
    bandOut.Put("V");
    bandOut.Num(top);
    bandOut.Put("H");
    bandOut.Num(x.At(2 * first));
    bandOut.Put("Z");
  }
  svg.Put("<path class=\"band\" d=\"");
  svg.Put(band);
  svg.Put("\"/>\n<polyline class=\"compared thin\" points=\"");
  svg.Put(comparedLine);
  svg.Put("\"/>\n<polyline class=\"target thin\" points=\"");
  svg.Put(targetLine);
  svg.Put("\"/>\n</g>\n");
  DrawNotes(svg, layout, plot.Bottom() + 540, notes);
  EndDocument(svg);
}

}  // namespace chart
