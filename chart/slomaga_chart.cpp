// The Slomaga chart: the expected credit display under both subtract values, play by play.
//
// The display follows the balances the engine judges by. For a play sequence read
// endlessly (prefix, then the cycle over and over) and a subtract value s,
//   B_s(n) = A × (c(n) + base) − 3 × s × n,
// c(n) the sum of the codes of plays 1..n, base 0 for the drop variant and J − 50 for the
// keep variant (and 0 for the SS cycle, which starts at the limit CR). The credit display
// expected after n plays is
//   D_s(n) = J − B_s(n) ÷ A,
// starting at J (drop, SS) or 50 (keep). The judge condition BT < 0 and BC ≥ 0 is D above J
// under the target and at or below J under the compared value; the judge play P of the
// report is the first play from which it holds for good.
//
// Positions are computed from the balances in integers, so a point lies above the J line
// exactly when its balance is negative, on it exactly when the balance is 0: where a point
// would round onto the line from one side, it is put one tenth of a unit off it on that
// side. The lines run from play 0 to E = P + max(2 × L, ⌈P ÷ 5⌉) (L the plays per cycle).
//
// Thinning: up to kPlainPlays plays every play is a point. Beyond, plays 1..E are cut into
// kBuckets equal runs; each run gives its first and last play and the plays of its lowest
// and highest balance, and every play is kept on both sides of a change of the balance's
// sign (a crossing of J), as are the judge play and the play before it.
#include "chart/slomaga_chart.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "chart/svg.h"

namespace chart {

namespace {

constexpr Tenths kPanelHeight = 2800;
constexpr Tenths kPlotOffset = 420;
constexpr Tenths kPlotHeight = 2000;

int Sign(int64_t v) { return (v > 0) - (v < 0); }

// Collects the points of one line as the thinning above says; plays come in order 0, 1, ...
class Thinner {
 public:
  explicit Thinner(int64_t plays) : plays_(plays), thin_(plays > kPlainPlays) {
    if (!thin_) points_.reserve(static_cast<size_t>(plays) + 1);
  }

  void Add(int64_t play, int64_t balance, bool keep) {
    const Point p{play, balance};
    if (!thin_ || play == 0) {
      Emit(p);
      prev_ = p;
      return;
    }
    const int64_t bucket = (play - 1) * kBuckets / plays_;
    if (bucket != bucket_) {
      Flush();
      bucket_ = bucket;
      first_ = low_ = high_ = p;
    } else {
      if (balance < low_.balance) low_ = p;
      if (balance > high_.balance) high_ = p;
    }
    last_ = p;
    if (Sign(balance) != Sign(prev_.balance)) {
      extra_.push_back(prev_);
      extra_.push_back(p);
    } else if (keep) {
      extra_.push_back(p);
    }
    prev_ = p;
  }

  std::vector<Point> Finish() {
    Flush();
    return std::move(points_);
  }

 private:
  void Emit(const Point& p) {
    if (points_.empty() || p.play > points_.back().play) points_.push_back(p);
  }

  void Flush() {
    if (bucket_ < 0) return;
    extra_.insert(extra_.end(), {first_, low_, high_, last_});
    std::sort(extra_.begin(), extra_.end(),
              [](const Point& a, const Point& b) { return a.play < b.play; });
    for (const Point& p : extra_) Emit(p);
    extra_.clear();
    bucket_ = -1;
  }

  int64_t plays_;
  bool thin_;
  std::vector<Point> points_;
  int64_t bucket_ = -1;
  Point prev_{}, first_{}, low_{}, high_{}, last_{};
  std::vector<Point> extra_;
};

}  // namespace

Lines WalkLines(const int32_t* sequence, int32_t prefix, int32_t cycle, int64_t base, int32_t a,
                int32_t sT, int32_t sC, int64_t plays, int64_t judgePlay) {
  Thinner target(plays), compared(plays);
  int64_t bt = a * base, bc = bt;
  Lines lines;
  lines.low = lines.high = bt;
  target.Add(0, bt, false);
  compared.Add(0, bc, false);
  const int64_t end = int64_t{prefix} + cycle;
  int64_t index = 0;
  for (int64_t n = 1; n <= plays; ++n) {
    const int64_t code = sequence[index];
    if (++index == end) index = prefix;
    bt += a * code - 3 * sT;
    bc += a * code - 3 * sC;
    const bool keep = n == judgePlay || n + 1 == judgePlay;
    target.Add(n, bt, keep);
    compared.Add(n, bc, keep);
    lines.low = std::min({lines.low, bt, bc});
    lines.high = std::max({lines.high, bt, bc});
    if (n == judgePlay) lines.judgeTarget = bt, lines.judgeCompared = bc;
  }
  lines.target = target.Finish();
  lines.compared = compared.Finish();
  return lines;
}

namespace {

struct Panel {
  std::string head;
  const int32_t* sequence;
  int32_t prefix, cycle;
  int64_t base;
  int64_t judgePlay;  // 0: no judge play (the SS cycle)
  int64_t plays;
  int32_t reference;  // the credit the line is drawn at: J, or 0 for the limit CR
};

// The y position of a balance: rounded by the scale, but never onto or across the J line.
Tenths BalanceY(const Scale& y, Tenths lineY, int64_t balance) {
  Tenths at = y.At(balance);
  if (balance > 0 && at <= lineY) at = lineY + 1;
  if (balance < 0 && at >= lineY) at = lineY - 1;
  return at;
}

void DrawLine(SvgWriter& svg, const char* cls, const std::vector<Point>& points, const Scale& x,
              const Scale& y, Tenths lineY) {
  svg.Put("<polyline class=\"");
  svg.Put(cls);
  svg.Put("\" points=\"");
  bool first = true;
  for (const Point& p : points) {
    if (!first) svg.Put(" ");
    first = false;
    svg.Num(x.At(p.play));
    svg.Put(",");
    svg.Num(BalanceY(y, lineY, p.balance));
  }
  svg.Put("\"/>\n");
}

void DrawMark(SvgWriter& svg, const char* cls, Tenths cx, Tenths cy) {
  svg.Put("<circle class=\"");
  svg.Put(cls);
  svg.Put("\"");
  svg.Attr("cx", cx);
  svg.Attr("cy", cy);
  svg.Put(" r=\"3.5\"/>\n");
}

// The phone layout's panel: its head wrapped on lines of their own above the plot.
constexpr Tenths kPhoneHeadLine = 190;
constexpr Tenths kPhonePlotHeight = 1800;

std::vector<std::string> PanelHead(const Layout& layout, const Panel& panel) {
  if (!layout.phone) return {panel.head};
  return WrapText(panel.head, kPhoneHeadSize, layout.width - 240);
}

// Where a panel's plot starts below its top, and the panel's whole height.
Tenths PlotOffset(const Layout& layout, size_t headLines) {
  if (!layout.phone) return kPlotOffset;
  return 170 + kPhoneHeadLine * static_cast<Tenths>(headLines - 1) + 340;
}

Tenths PanelHeight(const Layout& layout, size_t headLines) {
  if (!layout.phone) return kPanelHeight;
  return PlotOffset(layout, headLines) + kPhonePlotHeight + 480;
}

void DrawPanel(SvgWriter& svg, const Layout& layout, Tenths top, const Panel& panel, int32_t a, int32_t sT,
               int32_t sC) {
  const int64_t j = panel.reference;
  const Lines lines = WalkLines(panel.sequence, panel.prefix, panel.cycle, panel.base, a, sT, sC,
                                panel.plays, panel.judgePlay);
  const int64_t low = lines.low, high = lines.high;

  // Whole credits from the highest to the lowest expected display, at least two apart.
  int64_t creditTop = j - FloorDiv(low, a), creditBottom = j - CeilDiv(high, a);
  if (creditTop - creditBottom < 2) ++creditTop, --creditBottom;
  if (creditTop - creditBottom < 2) ++creditTop;
  const std::vector<std::string> head = PanelHead(layout, panel);
  const Plot plot{top + PlotOffset(layout, head.size()), layout.phone ? kPhonePlotHeight : kPlotHeight};
  const Tenths right = layout.Right();
  const Scale x{0, panel.plays, layout.plotLeft, right};
  const Scale y{(j - creditTop) * a, (j - creditBottom) * a, plot.top, plot.Bottom()};
  const Tenths lineY = y.At(0);

  std::vector<Tick> xTicks = TicksOf(0, panel.plays, TickStep(panel.plays, layout.xSteps), x);
  std::vector<Tick> yTicks;
  const int64_t step = TickStep(creditTop - creditBottom, layout.ySteps);
  const Tenths room = layout.phone ? 150 : 120;
  // The line's own credit is always labelled; ticks too close to it give way.
  for (int64_t c = CeilDiv(creditBottom, step) * step; c <= creditTop; c += step) {
    const Tenths at = y.At((j - c) * a);
    if (c < j && at < lineY + room) continue;
    if (c > j && at > lineY - room) continue;
    if (c > j && (yTicks.empty() || yTicks.back().label < j)) yTicks.push_back({j, lineY});
    if (c != j) yTicks.push_back({c, at});
  }
  if (yTicks.empty() || yTicks.back().label < j) yTicks.push_back({j, lineY});

  svg.Put("<g class=\"panel\">\n");
  if (layout.phone) {
    DrawLines(svg, "head", 120, top + 170, kPhoneHeadLine, head);
  } else {
    svg.Text("head", kPlotLeft, top + 180, "start", panel.head);
  }
  const bool relative = panel.judgePlay == 0;
  DrawAxes(svg, layout, plot, xTicks, yTicks, "プレイ数",
           relative ? "リミットCRとの差" : "CR表示", relative);
  svg.Line("jline", layout.plotLeft, lineY, right, lineY);
  DrawLine(svg, "compared", lines.compared, x, y, lineY);
  DrawLine(svg, "target", lines.target, x, y, lineY);
  if (panel.judgePlay > 0) {
    const Tenths jx = x.At(panel.judgePlay);
    svg.Line("judge", jx, plot.top, jx, plot.Bottom());
    DrawMark(svg, "mark-compared", jx, BalanceY(y, lineY, lines.judgeCompared));
    DrawMark(svg, "mark-target", jx, BalanceY(y, lineY, lines.judgeTarget));
    char label[64];
    std::snprintf(label, sizeof label, "判別P %lldP", static_cast<long long>(panel.judgePlay));
    const Tenths labelRoom = layout.phone ? TextWidth(label, kPhoneSmallSize) + 100 : 1200;
    const bool left = jx > right - labelRoom;
    svg.Text("lab halo judge-label", left ? jx - 50 : jx + 50, plot.top + 150, left ? "end" : "start",
             label);
  }
  svg.Put("</g>\n");
}

}  // namespace

Tenths NotesHeight(const Layout& layout, const std::vector<std::string_view>& notes) {
  if (!layout.phone) return 220 * static_cast<Tenths>(notes.size() - 1);
  Tenths lines = 0;
  for (std::string_view note : notes) lines += static_cast<Tenths>(WrapText(note, kPhoneSmallSize, layout.width - 240).size());
  return 170 * (lines - 1);
}

Tenths DrawNotes(SvgWriter& svg, const Layout& layout, Tenths y, const std::vector<std::string_view>& notes) {
  for (size_t k = 0; k < notes.size(); ++k) {
    if (!layout.phone) {
      svg.Text("note", kPlotLeft, y + 220 * static_cast<Tenths>(k), "start", notes[k]);
      continue;
    }
    if (k > 0) y += 170;
    y = DrawLines(svg, "note", 120, y, 170, WrapText(notes[k], kPhoneSmallSize, layout.width - 240));
  }
  return layout.phone ? y : y + 220 * static_cast<Tenths>(notes.size() - 1);
}

void DrawSlomagaChart(SvgWriter& svg, const Layout& layout, const engine::JudgeContext& ctx, int target,
                      int compared) {
  const int32_t a = ctx.addValue, j = ctx.judgeCredit, l = ctx.limitCycleLen;
  char text[96];
  std::vector<Panel> panels;
  auto tail = [&](int64_t p) { return p + std::max<int64_t>(2 * int64_t{l}, CeilDiv(p, 5)); };
  if (ctx.noReset) {
    // Repeated from the limit CR until the faster line has moved five credits (at least
    // eight cycles, and no more than about 20000 plays unless eight cycles take longer).
    const int64_t sum = ctx.limitCyclePlays;
    const int64_t dt = a * sum - 3 * int64_t{target} * l, dc = a * sum - 3 * int64_t{compared} * l;
    const int64_t fastest = std::max({-dt, dt, -dc, dc, int64_t{1}});
    int64_t cycles = std::max<int64_t>(8, CeilDiv(5 * int64_t{a}, fastest));
    cycles = std::min(cycles, std::max<int64_t>(8, 20000 / l));
    panels.push_back({"SS（リミットCRから周期を繰り返す）", ctx.limitCycle.get(), 0, l, 0, 0,
                      cycles * l, 0});
  } else {
    const int64_t pd = ctx.dropJudgePlay[j];
    panels.push_back({ctx.dropOnly ? "BIG終了後" : "BIG終了後（クレジットを落とす場合）",
                      ctx.dropSeq.get(), ctx.dropSeqPrefix, l, 0, pd, tail(pd), j});
    if (!ctx.dropOnly) {
      const int64_t pk = ctx.keepJudgePlay[j];
      panels.push_back({"BIG終了後（クレジットを落とさない場合）", ctx.keepSeq.get(),
                        ctx.keepSeqPrefix, l, j - 50, pk, tail(pk), j});
    }
  }

  const std::vector<std::string_view> notes = {
      "※線は各プレイ後に期待されるCR表示（平均値）",
      ctx.noReset ? "※周期を繰り返すほど判別対象と比較対象のCR表示が離れていく"
                  : "※判別P以降、判別対象は判別CRより上、比較対象は判別CR以下"};
  const std::string title = ChartTitle(ctx.title, a, target, compared);
  char line[32];
  if (ctx.noReset) {
    std::snprintf(text, sizeof text, "スロマガ式　ノーリセット機（SS）");
    std::snprintf(line, sizeof line, "リミットCR");
  } else {
    std::snprintf(text, sizeof text, "スロマガ式　判別CR %d", j);
    std::snprintf(line, sizeof line, "判別CR %d", j);
  }
  const Heading heading = MakeHeading(layout, title, text);
  Tenths height = heading.height;
  for (const Panel& panel : panels) height += PanelHeight(layout, PanelHead(layout, panel).size());
  height += 220 + NotesHeight(layout, notes) + (layout.phone ? 200 : 320);
  BeginDocument(svg, layout, height, title);
  DrawHeading(svg, layout, heading, target, compared, "jline", line);
  Tenths top = heading.height;
  for (const Panel& panel : panels) {
    DrawPanel(svg, layout, top, panel, a, target, compared);
    top += PanelHeight(layout, PanelHead(layout, panel).size());
  }
  DrawNotes(svg, layout, top + 220, notes);
  EndDocument(svg);
}

}  // namespace chart
