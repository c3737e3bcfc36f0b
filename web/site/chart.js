// The chart of the procedure under the report: the SVG document made on the C++ side for
// the width it is shown at (a phone layout on a phone, whose texts keep their sizes),
// shown as an image (it carries no script), regenerated with the report and when the
// width changes.
export function createChart(reelbo) {
  const figure = document.getElementById('chart');
  const image = document.getElementById('chart-image');
  let url = null;

  // The width the image is shown at: the figure's content box, which fills its parent
  // (measured so also while the figure is hidden).
  function width() {
    const style = getComputedStyle(figure);
    const edges = ['paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth']
      .reduce((sum, name) => sum + (parseFloat(style[name]) || 0), 0);
    return Math.max(0, Math.floor(figure.parentElement.clientWidth - edges));
  }

  let drawnFor = 0;
  function show() {
    drawnFor = width();
    const at = reelbo._reelbo_chart(drawnFor);
    if (url) URL.revokeObjectURL(url);
    url = null;
    if (at === 0) {
      figure.hidden = true;
      image.removeAttribute('src');
      return;
    }
    url = URL.createObjectURL(new Blob([reelbo.UTF8ToString(at)], { type: 'image/svg+xml' }));
    image.src = url;
    figure.hidden = false;
  }

  // A turned phone or a resized window: drawn anew for the new width.
  new ResizeObserver(() => {
    if (!figure.hidden && width() !== drawnFor) show();
  }).observe(figure.parentElement);
  return { show };
}
