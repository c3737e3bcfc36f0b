// The page on a phone: the result in one line always in view, the report wrapped at the
// phone's width, steppers that repeat while held.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import {
  DESKTOP, PHONE, act, box, copied, expectedBox, forEachEngine, freshPage, runReport, stepped, useSite,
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

forEachEngine('the summary line says the first result of the report, politely to screen readers', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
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

forEachEngine('the summary stays in view whichever control is in use', async (engine) => {
  for (const viewport of [PHONE, { ...PHONE, width: 320, height: 568 }, DESKTOP]) {
    const { page, close } = await engine.freshPage(viewport);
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
const WIDE = [['click', 1001], ['click', 1004], ['type', 1008, '60'], ['leave', 1008], ['type', 1009, '200'], ['leave', 1009]];
const WIDE_ARGS = ['bSlogai=1', 'bScope=0', 'uLow=60', 'uMax=200'];

forEachEngine('no sideways scrolling at phone widths: the report wraps, its table rows under the OUT column', async (engine) => {
  const { page, context, close } = await engine.freshPage(PHONE);
  try {
    for (const action of WIDE) await act(page, action);
    assert.equal(await box(page), expectedBox(WIDE_ARGS));
    for (const width of [320, 360, 390, 430]) {
      await page.setViewport({ ...PHONE, width });
      const layout = await page.evaluate(async () => {
        const report = document.getElementById('ctl-1000');
        // A block of a long report is laid out once it is near the screen, which a browser
        // may settle a frame after the window's new size.
        report.scrollIntoView({ block: 'start' });
        report.scrollTop = 0;
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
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
            if (!inTable || r.width === 0) continue;
            // The row's seventh character, its first payout: the OUT column.
            if (i - rowStart === 6 && lineStarts.length === 1) ch = (r.left - lineStarts[0].left) / 6;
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
      // Under the OUT column, within a character (a browser may take the digits from a
      // font of other widths than the one the indent is measured in).
      assert.ok(Math.abs(indent - 6) < 1, `${width} px: continuation indented by ${indent} characters`);
    }
    // What leaves the page is the report's own text, line ends and all.
    if (engine.name === 'chromium') assert.equal(await copied(page, context, site), runReport(WIDE_ARGS).stdout.toString('utf8'));
  } finally {
    await close();
  }
});

forEachEngine('steppers: 48 px targets 8 px apart, no grey tap highlight', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    const geometry = await page.$$eval('.number', (rows) => rows.map((row) => {
      const [input, minus, plus] = [row.querySelector('input'), ...row.querySelectorAll('.spin button')].map((e) => e.getBoundingClientRect());
      return { width: Math.min(minus.width, plus.width), height: Math.min(minus.height, plus.height), gaps: Math.min(minus.left - input.right, plus.left - minus.right) };
    }));
    for (const g of geometry) {
      assert.ok(g.width >= 48 && g.height >= 48, `${g.width}×${g.height} px`);
      assert.ok(g.gaps >= 8, `gap ${g.gaps} px`);
    }
    const highlight = await page.$eval('#ctl-1025 button', (e) => getComputedStyle(e).webkitTapHighlightColor ?? 'rgba(0, 0, 0, 0)');
    assert.equal(highlight, 'rgba(0, 0, 0, 0)');
  } finally {
    await close();
  }
});

// Holding a finger down needs puppeteer's touch screen: Chromium.
test('steppers give feedback while pressed and repeat while held', async () => {
  const { page, close } = await freshPage(site, PHONE);
  try {
    const plus = '#ctl-1025 button[data-step="1"]';
    const look = () => page.$eval(plus, (e) => `${getComputedStyle(e).transform} ${getComputedStyle(e).opacity}`);
    const resting = await look();
    const value = () => page.$eval('#ctl-1011', (e) => Number(e.value));
    const centre = await page.$eval(plus, (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });

    // A tap is one step.
    await page.touchscreen.tap(centre.x, centre.y);
    await stepped(page);
    assert.equal(await value(), 31);
    // Held for 1.5 s: one step, then from 400 ms ten a second (timers on a loaded machine
    // may run late, never early).
    await page.touchscreen.touchStart(centre.x, centre.y);
    assert.notEqual(await look(), resting, 'pressed feedback');
    await new Promise((resolve) => setTimeout(resolve, 1500));
    await page.touchscreen.touchEnd();
    await stepped(page);
    const steps = (await value()) - 31;
    assert.ok(steps >= 3 && steps <= 13, `${steps} steps in 1.5 s`);
    const after = await value();
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.equal(await value(), after, 'no step after the release');
    assert.equal(await look(), resting, 'the pressed look ends after the release');
    assert.equal(await box(page), expectedBox([`uCR=${after}`]));
  } finally {
    await close();
  }
});
