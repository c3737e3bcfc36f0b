#include "chart/svg.h"

#include <cstdio>
#include <cstring>

#include "platform/text.h"

namespace chart {

int64_t FloorDiv(int64_t num, int64_t den) {
  int64_t q = num / den;
  return (num % den != 0 && num < 0) ? q - 1 : q;
}

int64_t CeilDiv(int64_t num, int64_t den) { return -FloorDiv(-num, den); }

int64_t RoundDiv(int64_t num, int64_t den) { return FloorDiv(2 * num + den, 2 * den); }

int64_t TickStep(int64_t span, int64_t maxSteps) {
  for (int64_t power = 1;; power *= 10) {
    for (int64_t m : {1, 2, 5}) {
      if (CeilDiv(span, m * power) <= maxSteps) return m * power;
    }
  }
}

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
  uint64_t u = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  do {
    *--p = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (v < 0) *--p = '-';
  out_.append(p, end);
}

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

void DrawAxes(SvgWriter& svg, const Plot& plot, const std::vector<Tick>& xTicks,
              const std::vector<Tick>& yTicks, std::string_view xTitle, std::string_view yTitle,
              bool signedY) {
  const Tenths right = kPlotLeft + kPlotWidth;
  svg.Put("<path class=\"grid\" d=\"");
  for (const Tick& t : xTicks) {
    svg.Put("M");
    svg.Num(t.at);
    svg.Put(" ");
    svg.Num(plot.top);
    svg.Put("V");
    svg.Num(plot.Bottom());
  }
  for (const Tick& t : yTicks) {
    svg.Put("M");
    svg.Num(kPlotLeft);
    svg.Put(" ");
    svg.Num(t.at);
    svg.Put("H");
    svg.Num(right);
  }
  svg.Put("\"/>\n<rect class=\"frame\"");
  svg.Attr("x", kPlotLeft);
  svg.Attr("y", plot.top);
  svg.Attr("width", kPlotWidth);
  svg.Attr("height", plot.height);
  svg.Put("/>\n");
  char label[24];
  for (const Tick& t : xTicks) {
    std::snprintf(label, sizeof label, "%lld", static_cast<long long>(t.label));
    svg.Text("xtick", t.at, plot.Bottom() + 150, "middle", label);
  }
  for (const Tick& t : yTicks) {
    std::snprintf(label, sizeof label, signedY && t.label > 0 ? "+%lld" : "%lld",
                  static_cast<long long>(t.label));
    svg.Text("ytick", kPlotLeft - 60, t.at, "end", label, " dy=\"0.35em\"");
  }
  svg.Text("axis", right, plot.Bottom() + 320, "end", xTitle);
  svg.Text("axis", kPlotLeft, plot.top - 70, "start", yTitle);
}

void BeginDocument(SvgWriter& svg, Tenths height, std::string_view title) {
  svg.Put("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ");
  svg.Num(kWidth);
  svg.Put(" ");
  svg.Num(height);
  svg.Put("\" width=\"");
  svg.Num(kWidth);
  svg.Put("\" height=\"");
  svg.Num(height);
  svg.Put("\" role=\"img\">\n<title>");
  svg.Put(EscapeXml(title));
  svg.Put("</title>\n");
  // Okabe-Ito colours, told apart by dashes as well: blue / vermillion on white, sky blue
  // / orange on black; the band in bluish green.
  svg.Put(
      "<style>\n"
      "text{font-family:\"Hiragino Sans\",\"Hiragino Kaku Gothic ProN\",\"Yu Gothic\",YuGothic,"
      "Meiryo,\"Noto Sans CJK JP\",\"Noto Sans JP\",sans-serif;fill:#222;font-size:12px}\n"
      ".bg{fill:#fff}\n"
      ".title{font-size:17px;font-weight:bold}\n"
      ".head{font-size:14px;font-weight:bold}\n"
      ".xtick,.ytick{font-size:11px}\n"
      ".grid{fill:none;stroke:#e3e3e3;stroke-width:1}\n"
      ".frame{fill:none;stroke:#888;stroke-width:1}\n"
      ".jline{stroke:#555;stroke-width:1.5}\n"
      ".target,.compared{fill:none;stroke-width:2;stroke-linejoin:round}\n"
      ".target{stroke:#0072B2}\n"
      ".compared{stroke:#D55E00;stroke-dasharray:7 4}\n"
      ".thin{stroke-width:1.2}\n"
      ".judge{stroke:#222;stroke-width:1.2;stroke-dasharray:2 3}\n"
      ".mark-target{fill:#0072B2}\n"
      ".mark-compared{fill:#D55E00}\n"
      ".band{fill:#009E73;fill-opacity:0.5}\n"
      ".halo{paint-order:stroke;stroke:#fff;stroke-width:3px;stroke-linejoin:round}\n"
      "@media (prefers-color-scheme:dark){\n"
      ".bg{fill:#181818}\n"
      "text{fill:#e6e6e6}\n"
      ".grid{stroke:#383838}\n"
      ".frame{stroke:#999}\n"
      ".jline{stroke:#bbb}\n"
      ".target{stroke:#56B4E9}\n"
      ".compared{stroke:#E69F00}\n"
      ".judge{stroke:#e6e6e6}\n"
      ".mark-target{fill:#56B4E9}\n"
      ".mark-compared{fill:#E69F00}\n"
      ".band{fill-opacity:0.7}\n"
      ".halo{stroke:#181818}\n"
      "}\n"
      "</style>\n"
      "<rect class=\"bg\" width=\"100%\" height=\"100%\"/>\n");
}

void EndDocument(SvgWriter& svg) { svg.Put("</svg>\n"); }

void DrawHeading(SvgWriter& svg, std::string_view title, std::string_view subtitle, int target,
                 int compared, const char* thirdClass, std::string_view thirdLabel) {
  svg.Text("title", kPlotLeft, 260, "start", title);
  svg.Text("sub", kPlotLeft, 470, "start", subtitle);
  char label[64];
  const Tenths y = 680;
  svg.Line("target", kPlotLeft, y - 40, kPlotLeft + 340, y - 40);
  std::snprintf(label, sizeof label, "判別対象 (減算値%d)", target);
  svg.Text("legend", kPlotLeft + 400, y, "start", label);
  svg.Line("compared", kPlotLeft + 2100, y - 40, kPlotLeft + 2440, y - 40);
  std::snprintf(label, sizeof label, "比較対象 (減算値%d)", compared);
  svg.Text("legend", kPlotLeft + 2500, y, "start", label);
  if (std::string_view(thirdClass) == "band") {
    svg.Put("<rect class=\"band\"");
    svg.Attr("x", kPlotLeft + 4200);
    svg.Attr("y", y - 100);
    svg.Attr("width", 340);
    svg.Attr("height", 120);
    svg.Put("/>\n");
  } else {
    svg.Line(thirdClass, kPlotLeft + 4200, y - 40, kPlotLeft + 4540, y - 40);
  }
  svg.Text("legend", kPlotLeft + 4600, y, "start", thirdLabel);
}

std::string ChartTitle(const char (&titleCp932)[engine::kTextSize], int addValue, int target,
                       int compared) {
  const size_t n = strnlen(titleCp932, sizeof titleCp932);
  if (n > 0) return platform::Cp932ToUtf8(std::string_view(titleCp932, n));
  char text[128];
  std::snprintf(text, sizeof text, "加算値%d／判別対象減算値%d／比較対象減算値%d", addValue,
                target, compared);
  return text;
}

}  // namespace chart
