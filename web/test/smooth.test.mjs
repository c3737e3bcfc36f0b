// Smooth on a cheap phone: in Chromium at 4× CPU throttling, the time from a tap on a
// stepper to the next paint (Event Timing's duration, what INP measures) over 30 taps,
// for the slowest inputs of each method. The figures are printed; the bound asserted
// leaves room for a cold, loaded 2-core machine (the goal, median 24 ms and worst 50 ms,
// is what docs/performance.md reports as measured).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { PHONE, act, box, expectedBox, forEachEngine, freshPage, iniBytes, iniValue, reloadWithIni, settled, storedIni, useSite } from './support.mjs';

const site = useSite();

const TAPS = 30;

// Runs in the page before its scripts: every event entry of 16 ms and more, every long
// task, and for each press the time until the frame with the report's new text has been
// made (a step follows the press's own paint).
function observeTiming() {
  window.timing = { events: [], longTasks: [], shown: [] };
  let pressedAt = null;
  addEventListener('pointerdown', (e) => { pressedAt = e.timeStamp; }, true);
  addEventListener('DOMContentLoaded', () => {
    const report = document.getElementById('ctl-1000');
    if (!report) return;  // not the page (its storage is set from another of the site)
    new MutationObserver(() => {
      if (pressedAt === null) return;
      const at = pressedAt;
      pressedAt = null;
      requestAnimationFrame(() => setTimeout(() => window.timing.shown.push(performance.now() - at), 0));
    }).observe(report, { subtree: true, characterData: true, childList: true });
  });
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) {
      if (e.interactionId) window.timing.events.push({ id: e.interactionId, name: e.name, duration: e.duration });
    }
  }).observe({ type: 'event', durationThreshold: 16, buffered: true });
  new PerformanceObserver((list) => {
    for (const e of list.getEntries()) window.timing.longTasks.push(e.duration);
  }).observe({ type: 'longtask', buffered: true });
}

const cases = [
  { name: 'Slomaga 998/665/664, ＋ of 判別CR', keys: { uAdd: 998, uHigh: 665, uLow: 664, uCR: 10 },
    buttons: ['#ctl-1025 button[data-step="1"]'] },
  { name: 'Slogai 999 plays listed, −/＋ of 最大プレイ数', keys: { bSlogai: 1, uMax: 999, bScope: 0 },
    buttons: ['#ctl-1010 button[data-step="-1"]', '#ctl-1010 button[data-step="1"]'] },
];

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

for (const c of cases) {
  test(`tap to next paint at 4× CPU throttling: ${c.name}`, async (t) => {
    const { page, close } = await freshPage(site, PHONE);
    try {
      await page.evaluateOnNewDocument(observeTiming);
      await reloadWithIni(page, iniBytes(c.keys));
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      await new Promise((resolve) => setTimeout(resolve, 500));
      await page.evaluate(() => { for (const list of Object.values(window.timing)) list.length = 0; });
      for (let i = 0; i < TAPS; ++i) {
        // A finger's tap: down, 80 ms, up (a tap of no time at all would measure the lift
        // waiting for the press's frame); then a player's pace before the next one.
        const at = await page.$eval(c.buttons[i % c.buttons.length], (e) => {
          const r = e.getBoundingClientRect();
          return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
        });
        await page.touchscreen.touchStart(at.x, at.y);
        await new Promise((resolve) => setTimeout(resolve, 80));
        await page.touchscreen.touchEnd();
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 250))));
      }
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      await settled(page);
      const { events, longTasks, shown } = await page.evaluate(() => window.timing);
      // One figure per interaction: its longest event; an interaction under 16 ms has no entry.
      const byInteraction = new Map();
      for (const e of events) byInteraction.set(e.id, Math.max(byInteraction.get(e.id) ?? 0, e.duration));
      const durations = [...byInteraction.values()];
      while (durations.length < TAPS) durations.push(16);
      const med = median(durations);
      const worst = Math.max(...durations);
      t.diagnostic(`${c.name}: median ${med} ms, worst ${worst} ms over ${TAPS} taps; ` +
        (shown.length ? `press to the report's frame median ${median(shown).toFixed(1)} ms, worst ${Math.max(...shown).toFixed(1)} ms` +
          ` (${shown.length} taps changed its text); ` : 'no tap changed the report\'s text as shown; ') +
        `long tasks ${longTasks.length ? longTasks.map((d) => Math.round(d)).join(', ') + ' ms' : 'none'}`);
      const args = Object.entries(c.keys).map(([k, v]) => `${k}=${v}`);
      const key = c.keys.bSlogai ? 'uMax' : 'uCR';
      const stepped = await page.$eval(c.keys.bSlogai ? '#ctl-1009' : '#ctl-1011', (e) => e.value);
      assert.equal(await box(page), expectedBox([...args, `${key}=${stepped}`]));
      // A bound a cold, loaded 2-core machine meets; the goal is far below it.
      assert.ok(med <= 150, `median ${med} ms`);
    } finally {
      await close();
    }
  });
}

// What keeps a step's layout small: the report box changes the text of the lines that
// differ, in place, and nothing else (no element made or removed).
forEachEngine('a step changes the report lines that differ and no other', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    const lines = (text) => text.split(/(?<=\n)/);
    const before = lines(expectedBox([]));
    const after = lines(expectedBox(['uCR=31']));
    assert.equal(before.length, after.length);
    assert.equal(await box(page), before.join(''));
    await page.evaluate(() => {
      const report = document.getElementById('ctl-1000');
      const texts = [...report.querySelectorAll('.lines > span')].map((e) => e.firstChild);
      window.changedLines = [];
      new MutationObserver((records) => {
        for (const r of records) window.changedLines.push(r.type === 'characterData' ? texts.indexOf(r.target) : r.type);
      }).observe(report, { subtree: true, childList: true, characterData: true, attributes: true });
    });
    await act(page, ['step', 1025, 1]);
    assert.equal(await box(page), after.join(''));
    const differing = before.flatMap((line, i) => (line === after[i] ? [] : [i]));
    assert.ok(differing.length > 0 && differing.length < before.length);
    assert.deepEqual(await page.evaluate(() => window.changedLines), differing);
  } finally {
    await close();
  }
});

// The lift of a finger is not held up behind the chart: the chart and the storage wait
// while the finger is down (here for less than the 400 ms after which a stepper repeats),
// and follow once it is lifted.
test('the chart and the storage wait while a finger is on a stepper, and follow its lift', async () => {
  const { page, close } = await freshPage(site, PHONE);
  try {
    const at = await page.$eval('#ctl-1025 button[data-step="1"]', (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    const chart = () => page.$eval('#chart-image', (e) => e.svgSource);
    const drawn = await chart();
    await page.touchscreen.touchStart(at.x, at.y);
    await new Promise((resolve) => setTimeout(resolve, 200));
    assert.equal(await page.evaluate(() => document.body.dataset.pending), '', 'waiting while pressed');
    assert.equal(await chart(), drawn);
    await page.touchscreen.touchEnd();
    const stepped = await page.$eval('#ctl-1011', (e) => e.value);
    assert.equal(iniValue(await storedIni(page), 'uCR').toString(), stepped);
    assert.notEqual(await chart(), drawn);
  } finally {
    await close();
  }
});

// A press on −/＋ is painted before its step: while the press's event is dispatched, the
// box still shows the value before the step (a step made there would hold the press's paint
// back behind the regeneration and the report's new lines); the step follows at once.
forEachEngine('a press on a stepper is painted first, its step follows', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    await page.evaluate(() => {
      window.atPress = [];
      window.addEventListener('pointerdown', () => window.atPress.push(document.getElementById('ctl-1011').value));
    });
    await act(page, ['step', 1025, 1]);
    assert.deepEqual(await page.evaluate(() => window.atPress), ['30']);
    assert.equal(await page.$eval('#ctl-1011', (e) => e.value), '31');
    assert.equal(await box(page), expectedBox(['uCR=31']));
  } finally {
    await close();
  }
});
