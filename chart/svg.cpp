/*
 * Turns integer positions in tenths of a unit into SVG text, and holds the layout, text wrapping
 * and document frame that the charts share. A chart picks a layout, measures its heading with
 * MakeHeading, passes the total height to BeginDocument, draws, and closes with EndDocument; the
 * height has to be known first because it stands in the opening tag. Output is only appended to
 * the writer's string, so the order of calls is the painting order. Measuring and drawing use the
 * same wrapping and spacing constants, so a change to one side must be matched in the other.
 */
#include "chart/svg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/text.h"

namespace chart {

// Needs den > 0. C++ division cuts toward zero, so a negative num with a remainder is one too
// high: −7 ÷ 2 gives −3, corrected to −4.
int64_t FloorDiv(int64_t num, int64_t den) {
  int64_t q = num / den;
  return (num % den != 0 && num < 0) ? q - 1 : q;
}

// Mirrors FloorDiv through two negations: 7 ÷ 2 becomes −FloorDiv(−7, 2) = 4.
int64_t CeilDiv(int64_t num, int64_t den) { return -FloorDiv(-num, den); }

// Floor of num ÷ den + ½, scaled by 2 to stay in integers. Halves go up, not away from zero: 5 ÷ 2
// gives 3, −5 ÷ 2 gives −2.
int64_t RoundDiv(int64_t num, int64_t den) { return FloorDiv(2 * num + den, 2 * den); }

// Tries 1, 2, 5, 10, 20, 50, ... and returns the first step that covers span in at most maxSteps
// intervals. A span of 37 with 4 steps fails at 1, 2 and 5 (8 intervals) and takes 10. maxSteps
// must be at least 1, or a positive span never ends the loop.
int64_t TickStep(int64_t span, int64_t maxSteps) {
  for (int64_t power = 1;; power *= 10) {
    for (int64_t m : {1, 2, 5}) {
      if (CeilDiv(span, m * power) <= maxSteps) return m * power;
    }
  }
}

// Starts at the first multiple of step at or above lo, so labels are round even when lo is not;
// step must be positive. unit converts a label to the scale's own domain: with a scale in half
// plays, unit 2 places label 10 at value 20.
std::vector<Tick> TicksOf(int64_t lo, int64_t hi, int64_t step, const Scale& scale, int64_t unit) {
  std::vector<Tick> ticks;
  for (int64_t v = CeilDiv(lo, step) * step; v <= hi; v += step) ticks.push_back({v, scale.At(v * unit)});
  return ticks;
}

std::string EscapeXml(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (char ch : utf8) {
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      // Control bytes become spaces because XML 1.0 forbids most of them. The cast matters where
      // char is signed: UTF-8 bytes from 0x80 up would compare as negative and be blanked.
      default: out += (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) ? ' ' : ch;
    }
  }
  return out;
}

void SvgWriter::Int(int64_t v) {
  // By hand: the lines put tens of thousands of numbers into a document.
  char buf[24];
  char* end = buf + sizeof buf;
  char* p = end;
  // Negating in unsigned arithmetic also works for the lowest int64_t, whose magnitude has no
  // signed counterpart.
  uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) *--p = '-';
  out_.append(p, end);
}

// The sign is written first because −5 ÷ 10 is 0 and would lose it: −5 gives "-0.5". A zero tenth
// is dropped, so 1230 gives "123" and 1234 gives "123.4".
void SvgWriter::Num(Tenths v) {
  if (v < 0) {
    out_ += '-';
    v = -v;
  }
  Int(v / 10);
  if (v % 10 != 0) {
    out_ += '.';
    out_ += static_cast<char>('0' + v % 10);
  }
}

void SvgWriter::Attr(const char* name, Tenths v) {
  out_ += ' ';
  out_ += name;
  out_ += "=\"";
  Num(v);
  out_ += '"';
}

// Only text is escaped; cls, anchor and extra go in as they are, and extra brings its own leading
// space. The anchor "start" is left out, being SVG's default.
void SvgWriter::Text(const char* cls, Tenths x, Tenths y, const char* anchor, std::string_view text,
                     const char* extra) {
  out_ += "<text class=\"";
  out_ += cls;
  out_ += '"';
  Attr("x", x);
  Attr("y", y);
  if (std::string_view(anchor) != "start") {
    out_ += " text-anchor=\"";
    out_ += anchor;
    out_ += '"';
  }
  out_ += extra;
  out_ += '>';
  out_ += EscapeXml(text);
  out_ += "</text>\n";
}

void SvgWriter::Line(const char* cls, Tenths x1, Tenths y1, Tenths x2, Tenths y2) {
  out_ += "<line class=\"";
  out_ += cls;
  out_ += '"';
  Attr("x1", x1);
  Attr("y1", y1);
  Attr("x2", x2);
  Attr("y2", y2);
  out_ += "/>\n";
}

void DrawGridAndFrame(SvgWriter& svg, Tenths left, Tenths top, Tenths right, Tenths bottom,
                      const std::vector<Tick>& xTicks, const std::vector<Tick>& yTicks) {
  // All grid lines share one path, each a move followed by a vertical or horizontal stroke. The
  // frame comes after it and so covers the grid lines that fall on the plot's edges.
  svg.Put("<path class=\"grid\" d=\"");
  for (const Tick& t : xTicks) {
    svg.Put("M");
    svg.Num(t.at);
    svg.Put(" ");
    svg.Num(top);
    svg.Put("V");
    svg.Num(bottom);
  }
  for (const Tick& t : yTicks) {
    svg.Put("M");
    svg.Num(left);
    svg.Put(" ");
    svg.Num(t.at);
    svg.Put("H");
    svg.Num(right);
  }
  svg.Put("\"/>\n<rect class=\"frame\"");
  svg.Attr("x", left);
  svg.Attr("y", top);
  svg.Attr("width", right - left);
  svg.Attr("height", bottom - top);
  svg.Put("/>\n");
}

void DrawAxes(SvgWriter& svg, const Layout& layout, const Plot& plot, const std::vector<Tick>& xTicks,
              const std::vector<Tick>& yTicks, std::string_view xTitle, std::string_view yTitle,
              bool signedY) {
  const Tenths left = layout.plotLeft, right = layout.Right();
  DrawGridAndFrame(svg, left, plot.top, right, plot.Bottom(), xTicks, yTicks);
  char label[24];
  const Tenths below = layout.phone ? 170 : 150;
  for (const Tick& t : xTicks) {
    std::snprintf(label, sizeof label, "%lld", static_cast<long long>(t.label));
    svg.Text("xtick", t.at, plot.Bottom() + below, "middle", label);
  }
  for (const Tick& t : yTicks) {
    // With signedY positive labels get a plus; zero stays bare and negatives carry their own sign.
    std::snprintf(label, sizeof label, signedY && t.label > 0 ? "+%lld" : "%lld",
                  static_cast<long long>(t.label));
    svg.Text("ytick", left - 60, t.at, "end", label, " dy=\"0.35em\"");
  }
  svg.Text("axis", right, plot.Bottom() + (layout.phone ? 360 : 320), "end", xTitle);
  svg.Text("axis", left, plot.top - (layout.phone ? 80 : 70), "start", yTitle);
}

Layout LayoutFor(int widthPx) {
  Layout layout;
  // Zero or a negative width selects the desktop layout, as does any width from kDesktopWidth up.
  if (widthPx <= 0 || widthPx >= kDesktopWidth) return layout;
  layout.phone = true;
  layout.width = Tenths{widthPx < kPhoneMinWidth ? kPhoneMinWidth : widthPx} * 10;
  layout.plotLeft = 440;
  // Leaves 160 free at the right: a width of 3600 gives a plot of 3000.
  layout.plotWidth = layout.width - layout.plotLeft - 160;
  layout.xSteps = 4;
  layout.ySteps = 4;
  return layout;
}

namespace {

// The length of the UTF-8 sequence that starts with byte b (1 for a stray byte).
size_t SequenceLength(unsigned char b) {
  if (b >= 0xF0 && b < 0xF8) return 4;
  // Continuation bytes and 0xF8 and up yield 1, so a loop over malformed text still advances.
  if (b >= 0xE0) return b < 0xF0 ? 3 : 1;
  if (b >= 0xC0) return 2;
  return 1;
}

}  // namespace

// An estimate without font data: ASCII counts 0.6 of the size, everything else the full size.
// "判別P" at size 120 is 120 + 120 + 72 = 312.
Tenths TextWidth(std::string_view utf8, Tenths size) {
  Tenths width = 0;
  for (size_t i = 0; i < utf8.size(); i += SequenceLength(static_cast<unsigned char>(utf8[i]))) {
    width += static_cast<unsigned char>(utf8[i]) < 0x80 ? size * 6 / 10 : size;
  }
  return width;
}

// Greedy filling, with all offsets in bytes. Runs of ASCII are broken only after a space, so a
// longer word overflows the width. At size 100 and width 300, "あいうえ" fills up after three
// characters and puts the fourth on a second line. Empty text gives no lines.
std::vector<std::string> WrapText(std::string_view utf8, Tenths size, Tenths width) {
  std::vector<std::string> lines;
  size_t start = 0;     // of the line being filled
  size_t lastBreak = 0;  // the last place the line may end, or 0 for none yet
  size_t lastMark = 0;   // the last such place after "、" or "／", read better
  Tenths used = 0, usedAtBreak = 0, usedAtMark = 0;
  bool prevAscii = true;
  for (size_t i = 0; i < utf8.size();) {
    // Clamped so that a sequence cut off at the end of the text is not read past it.
    const size_t n = std::min(SequenceLength(static_cast<unsigned char>(utf8[i])), utf8.size() - i);
    const bool ascii = n == 1 && static_cast<unsigned char>(utf8[i]) < 0x80;
    const std::string_view ch = utf8.substr(i, n);
    // Closing punctuation never starts a line: it stays on the line before, past its end
    // if need be.
    const bool closing = ch == "、" || ch == "。" || ch == "）" || ch == "」" || ch == ")";
    // A line may end before this character.
    if (i > start && !closing && (!ascii || !prevAscii || utf8[i - 1] == ' ')) lastBreak = i, usedAtBreak = used;
    const Tenths w = ascii ? size * 6 / 10 : size;
    if (!closing && used + w > width && lastBreak > start) {
      // After a mark when that keeps at least half the line.
      if (lastMark > start && 2 * usedAtMark >= width) lastBreak = lastMark, usedAtBreak = usedAtMark;
      lines.emplace_back(utf8.substr(start, lastBreak - start));
      start = lastBreak;
      // What follows the break is already counted and moves to the new line. If used is 1000 and
      // the break is at a mark at 600, the new line starts with 400. usedAtMark is shifted alike;
      // a mark at or before start no longer counts.
      used -= usedAtBreak;
      usedAtMark -= usedAtBreak;
      lastBreak = 0;
    }
    used += w;
    i += n;
    prevAscii = ascii && ch != " ";
    // Punctuation after which a break reads well.
    if (ch == "、" || ch == "／") lastBreak = lastMark = i, usedAtBreak = usedAtMark = used;
  }
  if (start < utf8.size()) lines.emplace_back(utf8.substr(start));
  // A break after a space leaves that space at the line's end. Trimming never removes a line, so
  // line counts used for heights hold.
  for (std::string& line : lines) {
    while (!line.empty() && line.back() == ' ') line.pop_back();
  }
  return lines;
}

// Returns the last baseline, or y unchanged for no lines, so that callers can stack blocks from
// it.
Tenths DrawLines(SvgWriter& svg, const char* cls, Tenths x, Tenths y, Tenths lineHeight,
                 const std::vector<std::string>& lines) {
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) y += lineHeight;
    svg.Text(cls, x, y, "start", lines[k]);
  }
  return y;
}

// Leaves the svg element open for EndDocument. Width and height repeat the viewBox, making one
// unit one pixel. Only the title is escaped; the style's strings are inserted as CSS.
void BeginDocument(SvgWriter& svg, Tenths width, Tenths height, std::string_view title,
                   const DocumentStyle& style) {
  svg.Put("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ");
  svg.Num(width);
  svg.Put(" ");
  svg.Num(height);
  svg.Put("\" width=\"");
  svg.Num(width);
  svg.Put("\" height=\"");
  svg.Num(height);
  svg.Put("\" role=\"img\">\n<title>");
  svg.Put(EscapeXml(title));
  svg.Put("</title>\n");
  svg.Put(
      "<style>\n"
      "text{font-family:\"Hiragino Sans\",\"Hiragino Kaku Gothic ProN\",\"Yu Gothic\",YuGothic,"
      "Meiryo,\"Noto Sans CJK JP\",\"Noto Sans JP\",sans-serif;fill:#222;font-size:");
  svg.Put(style.textSize);
  svg.Put("}\n.bg{fill:#fff}\n");
  svg.Put(style.headRules);
  svg.Put(
      ".grid{fill:none;stroke:#e3e3e3;stroke-width:1}\n"
      ".frame{fill:none;stroke:#888;stroke-width:1}\n");
  svg.Put(style.rules);
  // The dark block has to follow the plain rules: selectors of equal weight are decided by order,
  // so placed earlier it would have no effect.
  svg.Put(
      "@media (prefers-color-scheme:dark){\n"
      ".bg{fill:#181818}\n"
      "text{fill:#e6e6e6}\n"
      ".grid{stroke:#383838}\n");
  svg.Put(style.darkRules);
  svg.Put(
      "}\n"
      "</style>\n"
      "<rect class=\"bg\" width=\"100%\" height=\"100%\"/>\n");
}

void BeginDocument(SvgWriter& svg, const Layout& layout, Tenths height, std::string_view title) {
  const bool phone = layout.phone;
  // Okabe-Ito colours, told apart by dashes as well: blue / vermillion on white, sky blue
  // / orange on black; the band in bluish green. The phone layout's texts are 12 px and
  // more at its width.
  std::string head = ".title{font-size:";
  head += phone ? "16px" : "17px";
  head += ";font-weight:bold}\n.head{font-size:14px;font-weight:bold}\n.xtick,.ytick{font-size:";
  head += phone ? "12px}\n.legend,.axis,.note,.lab{font-size:12px}\n" : "11px}\n";
  // The values go by position: base text size, heading rules, chart rules, dark-mode rules.
  const DocumentStyle style{
      phone ? "13px" : "12px",
      head,
      ".jline{stroke:#555;stroke-width:1.5}\n"
      ".target,.compared{fill:none;stroke-width:2;stroke-linejoin:round}\n"
      ".target{stroke:#0072B2}\n"
      ".compared{stroke:#D55E00;stroke-dasharray:7 4}\n"
      ".thin{stroke-width:1.2}\n"
      ".judge{stroke:#222;stroke-width:1.2;stroke-dasharray:2 3}\n"
      ".mark-target{fill:#0072B2}\n"
      ".mark-compared{fill:#D55E00}\n"
      ".band{fill:#009E73;fill-opacity:0.5}\n"
      ".halo{paint-order:stroke;stroke:#fff;stroke-width:3px;stroke-linejoin:round}\n",
      ".frame{stroke:#999}\n"
      ".jline{stroke:#bbb}\n"
      ".target{stroke:#56B4E9}\n"
      ".compared{stroke:#E69F00}\n"
      ".judge{stroke:#e6e6e6}\n"
      ".mark-target{fill:#56B4E9}\n"
      ".mark-compared{fill:#E69F00}\n"
      ".band{fill-opacity:0.7}\n"
      ".halo{stroke:#181818}\n",
  };
  BeginDocument(svg, layout.width, height, title, style);
}

void EndDocument(SvgWriter& svg) { svg.Put("</svg>\n"); }

namespace {

// The phone heading's measures (tenths): its left edge, the first baseline, the lines'
// spacing and the legend's rows.
constexpr Tenths kPhoneMargin = 120;
constexpr Tenths kPhoneTitleLine = 210;
constexpr Tenths kPhoneSubLine = 180;
constexpr Tenths kPhoneLegendLine = 190;

}  // namespace

Heading MakeHeading(const Layout& layout, std::string_view title, std::string_view subtitle) {
  Heading heading;
  if (!layout.phone) {
    heading.title.emplace_back(title);
    heading.subtitle.emplace_back(subtitle);
    return heading;
  }
  const Tenths width = layout.width - 2 * kPhoneMargin;
  heading.title = WrapText(title, kPhoneTitleSize, width);
  heading.subtitle = WrapText(subtitle, kPhoneTextSize, width);
  // The baselines DrawHeading writes, down to the legend's last row, and a margin.
  heading.height = 200 + kPhoneTitleLine * static_cast<Tenths>(heading.title.size() - 1) + kPhoneSubLine + 10 +
                   kPhoneSubLine * static_cast<Tenths>(heading.subtitle.size() - 1) + 3 * kPhoneLegendLine + 10 + 150;
  // With one line each for title and subtitle the baselines are 200 and 390, the legend rows 590,
  // 780 and 970, and the margin of 150 makes 1120.
  return heading;
}

// Expects the heading MakeHeading built for the same layout; the desktop branch takes the first
// line of each text, which is there even for an empty one.
void DrawHeading(SvgWriter& svg, const Layout& layout, const Heading& heading, int target,
                 int compared, const char* thirdClass, std::string_view thirdLabel) {
  char label[64];
  if (!layout.phone) {
    svg.Text("title", kPlotLeft, 260, "start", heading.title.front());
    svg.Text("sub", kPlotLeft, 470, "start", heading.subtitle.front());
  }
  Tenths x = kPlotLeft, y = 680;
  if (layout.phone) {
    x = kPhoneMargin;
    y = DrawLines(svg, "title", x, 200, kPhoneTitleLine, heading.title);
    y = DrawLines(svg, "sub", x, y + kPhoneSubLine + 10, kPhoneSubLine, heading.subtitle);
    y += kPhoneLegendLine + 10;
  }
  // Desktop: the three entries side by side; phone: one a row.
  const Tenths step = layout.phone ? 0 : 2100;
  const Tenths rowStep = layout.phone ? kPhoneLegendLine : 0;
  const Tenths gap = 400;  // from a sample to its label
  svg.Line("target", x, y - 40, x + 340, y - 40);
  std::snprintf(label, sizeof label, "判別対象 (減算値%d)", target);
  svg.Text("legend", x + gap, y, "start", label);
  x += step;
  y += rowStep;
  svg.Line("compared", x, y - 40, x + 340, y - 40);
  std::snprintf(label, sizeof label, "比較対象 (減算値%d)", compared);
  svg.Text("legend", x + gap, y, "start", label);
  x += step;
  y += rowStep;
  // Compared by content, since equal literals need not share an address. The swatch runs from y −
  // 100 to y + 20, centred on y − 40 like the line samples.
  if (std::string_view(thirdClass) == "band") {
    svg.Put("<rect class=\"band\"");
    svg.Attr("x", x);
    svg.Attr("y", y - 100);
    svg.Attr("width", 340);
    svg.Attr("height", 120);
    svg.Put("/>\n");
  } else {
    svg.Line(thirdClass, x, y - 40, x + 340, y - 40);
  }
  svg.Text("legend", x + gap, y, "start", thirdLabel);
}

std::string ChartTitle(const char (&titleCp932)[engine::kTextSize], int addValue, int target,
                       int compared) {
  // Taking the array by reference keeps its size for sizeof, which bounds the search if no
  // terminator is present.
  const size_t n = strnlen(titleCp932, sizeof titleCp932);
  if (n > 0) return platform::Cp932ToUtf8(std::string_view(titleCp932, n));
  char text[128];
  std::snprintf(text, sizeof text, "加算値%d／判別対象減算値%d／比較対象減算値%d", addValue,
                target, compared);
  return text;
}

}  // namespace chart
