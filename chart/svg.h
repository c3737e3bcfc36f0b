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

// The grid, the frame and the tick labels of a plot: vertical grid lines at xTicks,
// horizontal ones at yTicks, labels below and to the left, the axis titles xTitle (below
// on the right) and yTitle (above on the left). signedY writes the y labels with a sign
// ("+2", "0", "-2").
void DrawAxes(SvgWriter& svg, const Plot& plot, const std::vector<Tick>& xTicks,
              const std::vector<Tick>& yTicks, std::string_view xTitle, std::string_view yTitle,
              bool signedY = false);

// The ticks at the multiples of step from lo to hi; value v is placed at scale.At(v × unit).
std::vector<Tick> TicksOf(int64_t lo, int64_t hi, int64_t step, const Scale& scale, int64_t unit = 1);

// The document's opening: the svg element of the given height, the title element, the
// style sheet with its dark variant and the background.
void BeginDocument(SvgWriter& svg, Tenths height, std::string_view title);
void EndDocument(SvgWriter& svg);

// The heading block: title, subtitle and the legend: the lines of the two subtract values
// and a third entry, thirdLabel beside a sample of class thirdClass ("band" or a line's
// class). Ends at kHeadingHeight.
constexpr Tenths kHeadingHeight = 780;
void DrawHeading(SvgWriter& svg, std::string_view title, std::string_view subtitle, int target,
                 int compared, const char* thirdClass, std::string_view thirdLabel);

// The chart's title: the preset's title (Shift-JIS) as UTF-8, or for manual input the
// add value and the two subtract values.
std::string ChartTitle(const char (&titleCp932)[engine::kTextSize], int addValue, int target,
                       int compared);

}  // namespace chart
