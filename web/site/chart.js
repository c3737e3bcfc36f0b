// The chart of the procedure under the report: the SVG document made on the C++ side,
// shown as an image (it carries no script), regenerated with the report.
export function createChart(reelbo) {
  const figure = document.getElementById('chart');
  const image = document.getElementById('chart-image');
  let url = null;

  function show() {
    const at = reelbo._reelbo_chart();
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
  return { show };
}
