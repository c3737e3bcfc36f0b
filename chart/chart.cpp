/*
 * Turns an engine context into an SVG document: it checks that the results of the context's method
 * are there, picks the two subtract values and hands over to the Slogai or the Slomaga drawing.
 * GenerateChart runs the computation before that path and releases the results after it.
 */
#include "chart/chart.h"

#include <new>

#include "chart/slomaga_chart.h"

namespace chart {

namespace {

// Whether ctx holds the results its method's chart reads (a computation that failed, or
// none at all, leaves them absent).
bool HasResults(const engine::JudgeContext& ctx) {
  if (ctx.method == engine::MethodSlogai) return ctx.thresholdTable && ctx.maxPlays >= 1;
  const int32_t j = ctx.judgeCredit;
  // The range of j is tested before the two lookups, so an out-of-range credit never indexes the
  // arrays.
  return ctx.dropSeq && ctx.keepSeq && ctx.limitCycle && ctx.limitCycleLen >= 1 && j >= 0 &&
         j < engine::kCreditDisplays && ctx.dropJudgePlay[j] >= 1 && ctx.keepJudgePlay[j] >= 1;
}

}  // namespace

int RenderChart(const engine::JudgeContext& ctx, std::string& svg, int widthPx) {
  svg.clear();
  if (!HasResults(ctx)) return engine::kErrorBadSubtract;
  int target = 0, compared = 0;
  engine::PickSubtractValues(ctx, target, compared);
  try {
    SvgWriter out(svg);
    const Layout layout = LayoutFor(widthPx);
    if (ctx.method == engine::MethodSlogai) {
      DrawSlogaiChart(out, layout, ctx, target, compared);
    } else {
      DrawSlomagaChart(out, layout, ctx, target, compared);
    }
  } catch (const std::bad_alloc&) {
    // Swapping gives back the half-written document's memory, which clear() could keep.
    std::string().swap(svg);
    return engine::kErrorNoMemory;
  }
  return 0;
}

int GenerateChart(const settings::Settings& s, const report::PresetSelection& selection,
                  std::string& svg, int widthPx) {
  svg.clear();
  engine::JudgeContext ctx;
  int code = report::ComputeJudgeForSettings(s, selection, ctx);
  if (code != 0) return code;
  code = RenderChart(ctx, svg, widthPx);
  engine::FreeResults(ctx);
  return code;
}

}  // namespace chart
