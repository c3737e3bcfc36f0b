// The page on a phone: the result in one line always in view, the report wrapped at the
// phone's width, steppers that repeat while held.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  DESKTOP, PHONE, act, box, copied, expectedBox, freshPage, iniBytes, reloadWithIni, runReport, useSite,
} from './support.mjs';

const site = useSite();

const summary = (page) => page.$eval('#summary', (e) => e.textContent);

// The summary as read off the report box: the first judge play and its CR (Slomaga), the
// first table row (Slogai, several payouts as a range), or the box's message.
function summaryOf(report) {
  const judge = /●判別P\r\n(\d+)P目以降でCR表示が(\d+)の時/.exec(report);
  if (judge) return `判別P ${judge[1]}P目・CR${judge[2]}`;
  const row = /^ P  : OUT\r\n(?:※.*\r\n)?\s*(\d+) :\s*(\d+)(?:(?:,|-)\s*(?:\d+))*(?:,|-)?\s*(\d+)?\r$/m.exec(report);
  if (row) return `判別表 ${row[1]}P : OUT ${row[2]}${row[3] ? `-${row[3]}` : ''}`;
  return report;
}

test('the summary line says the first result of the report, politely to screen readers', async () => {
  const { page, close } = await freshPage(site, PHONE);
  try {
    assert.equal(await summary(page), '判別P 24P目・CR30');
    const cases = [
      [['type', 1011, '25']],
      [['click', 1032]],
      [['click', 1001]],
      [['click', 1004]],  // every payout listed
      [['click', 1003]],  // even payouts only
      [['type', 1008, '80']],
      [['type', 1008, '100']],  // equal subtract values: the message
    ];
    for (const actions of cases) {
      for (const action of actions) await act(page, action);
      assert.equal(await summary(page), summaryOf(await box(page)), JSON.stringify(actions));
    }
    assert.equal(await summary(page), '減算値が異常です。');
    const live = await page.evaluate(() => ({
      summary: document.getElementById('summary').getAttribute('aria-live'),
      report: document.getElementById('ctl-1000').closest('[aria-live]')?.id ?? null,
    }));
    assert.deepEqual(live, { summary: 'polite', report: null });
  } finally {
    await close();
  }
});

test('the summary stays in view whichever control is in use', async () => {
  for (const viewport of [PHONE, { ...PHONE, width: 320, height: 568 }, DESKTOP]) {
    const { page, close } = await freshPage(site, viewport);
    try {
      const outside = await page.evaluate(async () => {
        const out = [];
        const controls = document.querySelectorAll('input, button, select, label.button, #ctl-1000, #chart, #judge');
        for (const control of controls) {
          if (control.closest('[hidden]') || control.type === 'file') continue;
          for (const block of ['start', 'end']) {
            control.scrollIntoView({ block });
            await new Promise((resolve) => requestAnimationFrame(resolve));
            const r = document.getElementById('summary').getBoundingClientRect();
            if (r.top < 0 || r.bottom > innerHeight || r.height === 0) out.push(`${control.id || control.textContent} ${block}`);
          }
        }
        return out;
      });
      assert.deepEqual(outside, [], `${viewport.width} px`);
    } finally {
      await close();
    }
  }
});

// Rows of many payouts each, far wider than a phone.
const WIDE = { bSlogai: 1, bScope: 0, uAdd: 256, uHigh: 100, uLow: 60, uMax: 200 };

test('no sideways scrolling at phone widths: the report wraps, its table rows under the OUT column', async () => {
  const { page, context, close } = await freshPage(site, PHONE);
  try {
    await reloadWithIni(page, iniBytes(WIDE));
    const args = Object.entries(WIDE).map(([k, v]) => `${k}=${v}`);
    const expected = expectedBox(args);
    assert.equal(await box(page), expected);
    for (const width of [320, 360, 390, 430]) {
      await page.setViewport({ ...PHONE, width });
      const layout = await page.evaluate(() => {
        const report = document.getElementById('ctl-1000');
        // The first table row that wraps: where its first and its second line start. The
        // box may hold its text in several nodes, each of whole lines.
        const walker = document.createTreeWalker(report, NodeFilter.SHOW_TEXT);
        const range = document.createRange();
        let lineStarts = [];
        let inTable = false;
        let ch = 0;
        for (let text = walker.nextNode(); text && lineStarts.length < 2; text = walker.nextNode()) {
          let rowStart = 0;
          for (let i = 0; i < text.data.length && lineStarts.length < 2; ++i) {
            if (text.data[i] === '\n') {
              inTable ||= text.data.slice(rowStart, i).startsWith(' P  : OUT');
              lineStarts = [];
              rowStart = i + 1;
              continue;
            }
            range.setStart(text, i);
            range.setEnd(text, i + 1);
            const r = range.getBoundingClientRect();
            if (ch === 0 && text.data[i] === ' ') ch = r.width;
            if (!inTable || r.width === 0) continue;
            if (lineStarts.length === 0 || r.top > lineStarts.at(-1).top + 2) lineStarts.push({ left: r.left, top: r.top });
          }
        }
        return {
          page: document.documentElement.scrollWidth - innerWidth,
          box: report.scrollWidth - report.clientWidth,
          ch,
          lineStarts,
        };
      });
      assert.ok(layout.page <= 0, `${width} px: the page scrolls sideways by ${layout.page} px`);
      assert.ok(layout.box <= 0, `${width} px: the report scrolls sideways by ${layout.box} px`);
      assert.equal(layout.lineStarts.length, 2, `${width} px: a table row wraps`);
      const indent = (layout.lineStarts[1].left - layout.lineStarts[0].left) / layout.ch;
      assert.ok(Math.abs(indent - 6) < 0.5, `${width} px: continuation indented by ${indent} characters`);
    }
    // What leaves the page is the report's own text, line ends and all.
    assert.equal(await copied(page, context, site), runReport(args).stdout.toString('utf8'));
  } finally {
    await close();
  }
});

test('steppers: 48 px targets 8 px apart, feedback while pressed, repeat while held', async () => {
  const { page, close } = await freshPage(site, PHONE);
  try {
    const geometry = await page.$$eval('.number', (rows) => rows.map((row) => {
      const [input, minus, plus] = [row.querySelector('input'), ...row.querySelectorAll('.spin button')].map((e) => e.getBoundingClientRect());
      return { width: Math.min(minus.width, plus.width), height: Math.min(minus.height, plus.height), gaps: Math.min(minus.left - input.right, plus.left - minus.right) };
    }));
    for (const g of geometry) {
      assert.ok(g.width >= 48 && g.height >= 48, `${g.width}×${g.height} px`);
      assert.ok(g.gaps >= 8, `gap ${g.gaps} px`);
    }
    const plus = '#ctl-1025 button[data-step="1"]';
    const style = () => page.$eval(plus, (e) => {
      const s = getComputedStyle(e);
      return { background: s.backgroundColor, highlight: s.webkitTapHighlightColor ?? 'rgba(0, 0, 0, 0)' };
    });
    const resting = await style();
    assert.equal(resting.highlight, 'rgba(0, 0, 0, 0)', 'no grey tap highlight');
    const value = () => page.$eval('#ctl-1011', (e) => Number(e.value));
    const centre = await page.$eval(plus, (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });

    // A tap is one step.
    await page.touchscreen.tap(centre.x, centre.y);
    assert.equal(await value(), 31);
    // Held for 1.5 s: one step, then from 400 ms ten a second (timers on a loaded machine
    // may run late, never early).
    await page.touchscreen.touchStart(centre.x, centre.y);
    assert.notEqual((await style()).background, resting.background, 'pressed feedback');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await page.touchscreen.touchEnd();
    const steps = (await value()) - 31;
    assert.ok(steps >= 3 && steps <= 13, `${steps} steps in 1.5 s`);
    const after = await value();
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await value(), after, 'no step after the release');
    assert.equal(await box(page), expectedBox([`uCR=${after}`]));
  } finally {
    await close();
  }
});
