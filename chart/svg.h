// Pieces shared by both charts: the document writer, linear scales, ticks and the frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/judge.h"

namespace chart {

// Every length is a whole number of tenths of a viewBox unit, so coordinates are integer
// arithmetic and print the same everywhere.
using Tenths = int64_t;

constexpr Tenths kWidth = 7200;      // viewBox width 720
constexpr Tenths kPlotLeft = 600;
constexpr Tenths kPlotWidth = 6400;  // the plot ends 20 units before the right edge

// The widths, in CSS pixels, a chart can be drawn for. Below kDesktopWidth the chart is a
// phone layout drawn at that width, one viewBox unit a pixel (so its text shows at the
// sizes its style sheet gives, 12 px and more): larger labels, fewer ticks, the legend
// and long texts on lines of their own. At kDesktopWidth and above (and for 0, no width
// asked) it is the desktop picture, 720 units wide, that scales to any width.
constexpr int kPhoneMinWidth = 240;
constexpr int kDesktopWidth = 720;

struct Layout {
  bool phone = false;
  Tenths width = kWidth;
  Tenths plotLeft = kPlotLeft;
  Tenths plotWidth = kPlotWidth;
  int64_t xSteps = 6;  // the most steps between x ticks
  int64_t ySteps = 5;
  Tenths Right() const { return plotLeft + plotWidth; }
};

// The layout for a width in CSS pixels (0: the desktop picture); a phone width below
// kPhoneMinWidth is drawn at kPhoneMinWidth.
Layout LayoutFor(int widthPx);

// Sizes of the phone layout's texts, in tenths of a pixel, as its style sheet sets them.
constexpr Tenths kPhoneTitleSize = 160;
constexpr Tenths kPhoneHeadSize = 140;
constexpr Tenths kPhoneTextSize = 130;
constexpr Tenths kPhoneSmallSize = 120;  // legend, ticks, axis titles, notes

// The width of text at size (both in tenths), estimated: a character outside ASCII one
// em, an ASCII one 0.6 em.
Tenths TextWidth(std::string_view utf8, Tenths size);

// text cut into lines of at most width (in tenths) at size: after a blank, or between two
// characters of which one is not ASCII, after "、" or "／" when that keeps half the line;
// never inside an ASCII word nor before closing punctuation ("、", "）"...), which may
// stand past the width. A word wider than width stays whole on its own line.
std::vector<std::string> WrapText(std::string_view utf8, Tenths size, Tenths width);

// Rounds num / den (den > 0) to the nearest integer, halves upward.
int64_t RoundDiv(int64_t num, int64_t den);
// Floor and ceiling of num / den for den > 0.
int64_t FloorDiv(int64_t num, int64_t den);
int64_t CeilDiv(int64_t num, int64_t den);

// Maps whole-number values lo..hi (lo < hi) linearly onto positions from..to, rounded to
// the nearest tenth. Rounding keeps the order of values.
struct Scale {
  int64_t lo, hi;
  Tenths from, to;
  Tenths At(int64_t v) const { return from + RoundDiv((v - lo) * (to - from), hi - lo); }
};

// The smallest step of 1, 2 or 5 times a power of ten that cuts span (> 0) into at
// most maxSteps steps.
int64_t TickStep(int64_t span, int64_t maxSteps);

struct Tick {
  int64_t label;  // the value written
  Tenths at;      // its position along the axis
};

// Text escaped for XML character data and attribute values. Control characters, which
// XML cannot carry even escaped, become blanks.
std::string EscapeXml(std::string_view utf8);

class SvgWriter {
 public:
  explicit SvgWriter(std::string& out) : out_(out) {}
  void Put(std::string_view text) { out_ += text; }
  void Int(int64_t v);
  // A length in tenths as a decimal: "12", "12.3", "-0.5".
  void Num(Tenths v);
  // ' name="value"' with the value in tenths.
  void Attr(const char* name, Tenths v);
  // A text element of class cls at (x, y); anchor "start", "middle" or "end" (start is
  // the default and is left out); extra attributes as written; text escaped.
  void Text(const char* cls, Tenths x, Tenths y, const char* anchor, std::string_view text,
            const char* extra = "");
  // A line element of class cls.
  void Line(const char* cls, Tenths x1, Tenths y1, Tenths x2, Tenths y2);

 private:
  std::string& out_;
};

// The plot area of one panel.
struct Plot {
  Tenths top, height;
  Tenths Bottom() const { return top + height; }
};

// The grid and the frame of a plot from left, top to right, bottom: vertical grid lines
// at xTicks, horizontal ones at yTicks, in one path, then the frame's rectangle.
void DrawGridAndFrame(SvgWriter& svg, Tenths left, Tenths top, Tenths right, Tenths bottom,
                      const std::vector<Tick>& xTicks, const std::vector<Tick>& yTicks);

// The grid, the frame and the tick labels of a plot: vertical grid lines at xTicks,
// horizontal ones at yTicks, labels below and to the left, the axis titles xTitle (below
// on the right) and yTitle (above on the left). signedY writes the y labels with a sign
// ("+2", "0", "-2").
void DrawAxes(SvgWriter& svg, const Layout& layout, const Plot& plot, const std::vector<Tick>& xTicks,
              const std::vector<Tick>& yTicks, std::string_view xTitle, std::string_view yTitle,
              bool signedY = false);

// The ticks at the multiples of step from lo to hi; value v is placed at scale.At(v × unit).
std::vector<Tick> TicksOf(int64_t lo, int64_t hi, int64_t step, const Scale& scale, int64_t unit = 1);

// A chart's own part of the document's style sheet.
struct DocumentStyle {
  std::string_view textSize;   // the texts' font size ("12px")
  std::string_view headRules;  // rules written before the grid's and the frame's
  std::string_view rules;      // rules written after them
  std::string_view darkRules;  // the dark variant's rules after the grid's
};

// The document's opening: the svg element of width and height, the title element, the
// style sheet (the text rule, the background, headRules, the grid and the frame, rules,
// then the dark variant of the background, the text and the grid followed by darkRules)
// and the background.
void BeginDocument(SvgWriter& svg, Tenths width, Tenths height, std::string_view title,
                   const DocumentStyle& style);
// The opening of a Slomaga or Slogai chart: the layout's width and the given height.
void BeginDocument(SvgWriter& svg, const Layout& layout, Tenths height, std::string_view title);
void EndDocument(SvgWriter& svg);

// The heading block: title, subtitle and the legend: the lines of the two subtract values
// and a third entry, thirdLabel beside a sample of class thirdClass ("band" or a line's
// class). The desktop heading ends at kHeadingHeight; a phone one, with its title and
// subtitle wrapped and the legend one entry a line, at its height.
constexpr Tenths kHeadingHeight = 780;
struct Heading {
  std::vector<std::string> title, subtitle;
  Tenths height = kHeadingHeight;
};
Heading MakeHeading(const Layout& layout, std::string_view title, std::string_view subtitle);
void DrawHeading(SvgWriter& svg, const Layout& layout, const Heading& heading, int target,
                 int compared, const char* thirdClass, std::string_view thirdLabel);

// Lines of text of class cls from baseline y down, lineHeight apart (tenths); returns
// the baseline of the last line.
Tenths DrawLines(SvgWriter& svg, const char* cls, Tenths x, Tenths y, Tenths lineHeight,
                 const std::vector<std::string>& lines);

// The chart's title: the preset's title (Shift-JIS) as UTF-8, or for manual input the
// add value and the two subtract values.
std::string ChartTitle(const char (&titleCp932)[engine::kTextSize], int addValue, int target,
                       int compared);

}  // namespace chart
