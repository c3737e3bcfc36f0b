// The chart of the procedure under the report: the same document as the chart's golden
// files, regenerated with the report, as wide as the phone.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { test } from 'node:test';
import { PHONE, SAMPLE_PRESETS, act, box, freshPage, runReport, useSite } from './support.mjs';

const site = useSite();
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

// The chart once it has followed the last change (it is drawn in the next frame).
const chart = (page) => page.evaluate(async () => {
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
  const figure = document.getElementById('chart');
  const image = document.getElementById('chart-image');
  if (figure.hidden) return null;
  await image.decode();
  return { svg: await (await fetch(image.src)).text(), width: image.getBoundingClientRect().width };
});

test('the chart follows every change of the report and fills the phone\'s width', async () => {
  const { page, close } = await freshPage(site, PHONE);
  try {
    let shown = await chart(page);
    assert.equal(shown.svg, golden('chart_default.svg'));
    assert.ok(shown.width >= PHONE.width - 60, `${shown.width} px wide`);

    await act(page, ['type', 1011, '25']);
    shown = await chart(page);
    const judgePlay = /(\d+)P目以降でCR表示が25の時/.exec(await box(page))[1];
    assert.match(shown.svg, new RegExp(`判別P ${judgePlay}P`));
    assert.equal(shown.svg, expectedChart(['uCR=25']));

    await act(page, ['click', 1021]);
    await act(page, ['pick', 'サンプル機B設定5']);
    assert.equal((await chart(page)).svg, expectedChart(['uCR=25', '--presets', SAMPLE_PRESETS, 'bPreset=1', 'szPreset=サンプル機B設定5']));
    await act(page, ['click', 1020]);

    await act(page, ['type', 1011, '30']);
    await act(page, ['click', 1001]);
    assert.equal((await chart(page)).svg, golden('chart_slogai_default.svg'));

    await act(page, ['type', 1008, '100']);  // equal subtract values: no procedure, no chart
    assert.equal(await chart(page), null);
  } finally {
    await close();
  }
});
