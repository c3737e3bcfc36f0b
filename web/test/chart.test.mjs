// The chart of the procedure under the report: the document reelbo-report --svg writes
// (the golden files on a desktop, the phone layout at the phone's width), regenerated
// with the report.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { DESKTOP, PHONE, SAMPLE_PRESETS, act, box, forEachEngine, runReport, settled, useSite } from './support.mjs';

useSite();
const golden = (name) => readFileSync(path.join(path.dirname(fileURLToPath(import.meta.url)), '..', '..',
  'tests', 'data', 'golden', name), 'utf8');

// The chart reelbo-report --svg writes for the settings.
function expectedChart(args) {
  const dir = mkdtempSync(path.join(tmpdir(), 'reelbo-chart-'));
  try {
    const file = path.join(dir, 'chart.svg');
    assert.equal(runReport([...args, '--svg', file, '-o', path.join(dir, 'report.txt')]).status, 0);
    return readFileSync(file, 'utf8');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}

// The chart once it has followed the last change (it is drawn once the change is shown).
const chart = async (page) => {
  await settled(page);
  return shownChart(page);
};
const shownChart = (page) => page.evaluate(() => {
  const figure = document.getElementById('chart');
  const host = document.getElementById('chart-image');
  if (figure.hidden) return null;
  return { svg: host.svgSource, width: host.shadowRoot.querySelector('svg').getBoundingClientRect().width };
});

// The smallest text of a chart as shown: the least font-size of its style sheet, scaled
// by the width shown over the width of its viewBox.
function smallestText(shown) {
  const sizes = [...shown.svg.matchAll(/font-size:(\d+(?:\.\d+)?)px/g)].map((m) => Number(m[1]));
  const viewBox = Number(/viewBox="0 0 (\d+)/.exec(shown.svg)[1]);
  return Math.min(...sizes) * shown.width / viewBox;
}

forEachEngine('the chart follows every change of the report, drawn for the phone\'s width', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    let shown = await chart(page);
    const width = Math.floor(shown.width);
    assert.ok(width >= PHONE.width - 60, `${shown.width} px wide`);
    const phone = ['--svg-width', String(width)];
    assert.equal(shown.svg, expectedChart(phone));

    await act(page, ['type', 1011, '25']);
    shown = await chart(page);
    const judgePlay = /(\d+)P目以降でCR表示が25の時/.exec(await box(page))[1];
    assert.match(shown.svg, new RegExp(`判別P ${judgePlay}P`));
    assert.equal(shown.svg, expectedChart(['uCR=25', ...phone]));

    await act(page, ['click', 1021]);
    await act(page, ['pick', 'サンプル機B設定5']);
    assert.equal((await chart(page)).svg, expectedChart(['uCR=25', '--presets', SAMPLE_PRESETS, 'bPreset=1', 'szPreset=サンプル機B設定5', ...phone]));
    await act(page, ['click', 1020]);

    await act(page, ['type', 1011, '30']);
    await act(page, ['click', 1001]);
    assert.equal((await chart(page)).svg, expectedChart(['bSlogai=1', ...phone]));

    await act(page, ['type', 1008, '100']);  // equal subtract values: no procedure, no chart
    assert.equal(await chart(page), null);
  } finally {
    await close();
  }
});

forEachEngine('the chart\'s smallest text is 11 px or more at 360 px; a desktop shows the desktop picture', async (engine) => {
  const { page, close } = await engine.freshPage({ ...PHONE, width: 360 });
  try {
    for (const method of [1002, 1001]) {
      await act(page, ['click', method]);
      const shown = await chart(page);
      assert.ok(smallestText(shown) >= 11, `smallest text ${smallestText(shown)} px`);
      // Every text within the picture, as the browser's fonts measure it.
      const outside = await page.evaluate((svg) => {
        const holder = document.createElement('div');
        holder.innerHTML = svg;
        document.body.append(holder);
        const root = holder.firstElementChild;
        const width = root.viewBox.baseVal.width;
        const out = [...root.querySelectorAll('text')].filter((t) => {
          const b = t.getBBox();
          return b.x < 0 || b.x + b.width > width;
        }).map((t) => t.textContent);
        holder.remove();
        return out;
      }, shown.svg);
      assert.deepEqual(outside, []);
    }
    // Turned sideways: drawn anew for the new width.
    await page.setViewport({ ...PHONE, width: 600, height: 360 });
    await page.waitForFunction(() => document.getElementById('chart-image').svgSource?.startsWith('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 5'));
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    const turned = await chart(page);
    assert.equal(Number(/viewBox="0 0 (\d+)/.exec(turned.svg)[1]), Math.floor(turned.width));
  } finally {
    await close();
  }
  const desktop = await engine.freshPage(DESKTOP);
  try {
    assert.equal((await chart(desktop.page)).svg, golden('chart_default.svg'));
    await act(desktop.page, ['click', 1001]);
    assert.equal((await chart(desktop.page)).svg, golden('chart_slogai_default.svg'));
  } finally {
    await desktop.close();
  }
});
