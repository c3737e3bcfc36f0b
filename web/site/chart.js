// The chart of the procedure under the report: the SVG document made on the C++ side for
// the width it is shown at (a phone layout on a phone, whose texts keep their sizes),
// regenerated with the report and when the width changes.
//
// The document is put into the page itself, in a shadow root of its own so that its style
// sheet applies to it alone: an SVG image would be loaded as a document of its own on
// every change, which takes longer than drawing it. It carries no script (the C++ side
// writes every text escaped), and the last document shown stays readable as svgSource.
export function createChart(bridge) {
  const figure = document.getElementById('chart');
  const host = document.getElementById('chart-image');
  const shadow = host.attachShadow({ mode: 'open' });
  host.svgSource = null;

  // The width the chart is shown at: the figure's content box, which fills its parent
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
    const svg = bridge.chart(drawnFor);
    if (svg === null) {
      figure.hidden = true;
      shadow.replaceChildren();
      host.svgSource = null;
      return;
    }
    if (svg !== host.svgSource) {
      // The picture scales to the figure's width (the desktop one is 720 units wide).
      shadow.innerHTML = '<style>svg{display:block;width:100%;height:auto}</style>' + svg;
      host.svgSource = svg;
    }
    figure.hidden = false;
  }

  // A turned phone or a resized window: drawn anew for the new width, in the next frame
  // (drawing changes the height the observer watches).
  let resizeDue = false;
  new ResizeObserver(() => {
    if (resizeDue || figure.hidden || width() === drawnFor) return;
    resizeDue = true;
    requestAnimationFrame(() => {
      resizeDue = false;
      if (!figure.hidden && width() !== drawnFor) show();
    });
  }).observe(figure.parentElement);
  return { show };
}
