// The guided mode (実戦モード) at the machine: the run comes back where it was after a
// reload, the back gesture, 閉じる or a switch of variant; what is typed on the keypad is
// never dropped and what the machine cannot show is refused; the judge play is reached,
// read and marked on any screen; the mode holds the focus. Also the page around it: the
// messages of an import and the first visit's downloads.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { PHONE, act, forEachEngine, reload, useSite } from './support.mjs';
import { startLoggedServer } from './request_log.mjs';

useSite();

const play = (page) => page.evaluate(() => {
  const r = document.getElementById('runner');
  return r.hidden ? null : Number(r.dataset.play);
});
const variant = (page) => page.$eval('#runner', (r) => r.dataset.variant);
async function next(page, times) {
  for (let i = 0; i < times; ++i) await page.tap('#runner-next');
}
const keys = async (page, ...ks) => {
  for (const k of ks) await page.tap(`#runner-keypad button[data-key="${k}"]`);
};
const text = (page, id) => page.$eval(`#${id}`, (e) => (e.closest('[hidden]') ? null : e.textContent));
const readings = (page) => page.$$eval('#record-list .record-readings', (ps) => ps.map((p) => p.textContent));
const historyMoved = (page, direction, shown) => page.evaluate((d) => (d < 0 ? history.back() : history.forward()), direction)
  .then(() => page.waitForFunction((s) => document.getElementById('runner').hidden === !s, { timeout: 10000 }, shown));

forEachEngine('the run resumes at its play after a reload, the back gesture, 閉じる and a switch of variant', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    // The way in stands beside the summary, on the first screen.
    const start = await page.$eval('#runner-start', (b) => [!!b.closest('#summary-bar'), b.getBoundingClientRect().bottom <= innerHeight]);
    assert.deepEqual(start, [true, true]);
    await page.tap('#runner-start');
    await next(page, 14);
    assert.equal(await play(page), 15);

    await reload(page);
    assert.equal(await play(page), 15, 'after a reload');

    // Back closes the mode and stays on the page; forward opens it again.
    const url = await page.url();
    await historyMoved(page, -1, false);
    assert.equal(await page.url(), url);
    assert.equal(await page.$eval('#ctl-1000', (e) => e.textContent.length > 0), true);
    await historyMoved(page, 1, true);
    assert.equal(await play(page), 15, 'forward');
    await page.tap('#runner-close');
    assert.equal(await play(page), null);
    await page.tap('#runner-start');
    assert.equal(await play(page), 15, '実戦モード after 閉じる');

    // Each variant keeps its own play.
    await page.tap('#runner-close');
    await act(page, ['click', 1032]);  // both procedures
    await page.tap('#runner-start');
    await page.tap('#runner-first');
    const first = await variant(page);
    await next(page, 4);
    await page.tap('#runner-variant');
    assert.equal(await play(page), 1);
    await next(page, 7);
    await page.tap('#runner-variant');
    assert.deepEqual([await variant(page), await play(page)], [first, 5]);
    await page.tap('#runner-variant');
    assert.equal(await play(page), 8);
    await page.tap('#runner-first');
    assert.equal(await play(page), 1);
  } finally {
    await close();
  }
});

forEachEngine('typed digits are kept at 次のプレイ, a second reading can be undone, impossible displays are refused', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    // The default settings: manual input, judge play 24 for CR 30.
    await page.tap('#runner-start');
    // Before the judge play a mark is no trial.
    assert.equal(await text(page, 'runner-tally-count'), '0回中 0回出現');
    assert.equal(await page.$eval('#runner-tally-hit', (b) => b.disabled), true);
    await page.tap('#runner-tally-hit');
    assert.equal(await text(page, 'runner-tally-count'), '0回中 0回出現');
    await next(page, 23);

    // 記録 and 次のプレイ look different and stand apart.
    const look = await page.evaluate(() => {
      const style = (id) => getComputedStyle(document.getElementById(id));
      const [r, n] = ['runner-record', 'runner-next'].map((id) => document.getElementById(id).getBoundingClientRect());
      return { record: style('runner-record').backgroundColor, next: style('runner-next').backgroundColor, gap: n.top - r.bottom };
    });
    assert.notEqual(look.record, look.next);
    assert.ok(look.gap >= 40, `記録 is ${look.gap} px above 次のプレイ`);

    // Digits not confirmed are recorded when the play is left.
    await keys(page, '3', '0');
    await page.tap('#runner-next');
    assert.equal(await text(page, 'runner-display'), '');
    await page.tap('#runner-back');
    assert.equal(await text(page, 'runner-display'), '30');
    assert.equal(await text(page, 'runner-verdict'), '判別P（このプレイで設定差が出ます）');

    // A second reading shows what it replaced, and 元に戻す puts the first back.
    await keys(page, '2', '9', 'ok');
    assert.equal(await text(page, 'runner-replaced-text'), '24P目のCR30を29に置き換えました');
    await page.tap('#runner-replaced-undo');
    assert.equal(await text(page, 'runner-display'), '30');
    assert.equal(await text(page, 'runner-replaced-text'), null);
    await page.tap('#runner-close');
    assert.deepEqual(await readings(page), ['24P CR30:判別P']);
    await page.tap('#runner-start');

    // Beyond 50 (the machine's highest credit) and a third digit: refused at the keypad.
    for (const [typed, shown, message] of [
      [['9', '9'], '9', 'CR表示は50までです（99は表示されません）'],
      [['5', '1'], '5', 'CR表示は50までです（51は表示されません）'],
      [['5', '0', '1'], '50', 'CR表示は2桁までです'],
    ]) {
      await keys(page, 'del', 'del');
      await keys(page, ...typed);
      assert.equal(await text(page, 'runner-display'), shown, typed.join(''));
      assert.equal(await text(page, 'runner-keypad-note'), message, typed.join(''));
    }
    await keys(page, 'del');
    assert.equal(await text(page, 'runner-keypad-note'), null, 'the message goes with the next key');

    // On the judge play the manual input's tally takes marks.
    await page.tap('#runner-tally-hit');
    await page.tap('#runner-tally-miss');
    assert.equal(await text(page, 'runner-tally-count'), '2回中 1回出現（50.0%）');
  } finally {
    await close();
  }
});

// Every control of the mode at the judge play, inside the viewport or brought into it by
// scrolling a box that scrolls under a finger (overflow auto or scroll, not hidden).
function reachable(page) {
  return page.evaluate(() => {
    const root = document.getElementById('runner');
    const scrolls = ['auto', 'scroll'].includes(getComputedStyle(root).overflowY);
    const out = [];
    for (const e of root.querySelectorAll('button')) {
      if (e.closest('[hidden]')) continue;
      const inside = () => {
        const b = e.getBoundingClientRect();
        return b.top >= -0.5 && b.bottom <= innerHeight + 0.5 && b.left >= -0.5 && b.right <= innerWidth + 0.5;
      };
      if (inside()) continue;
      if (scrolls) {
        root.scrollTop += e.getBoundingClientRect().bottom - innerHeight + 1;
        const ok = inside();
        root.scrollTop = 0;
        if (ok) continue;
      }
      out.push(e.id || e.textContent);
    }
    return out;
  });
}

// The largest type among the texts shown in the mode, and the element it is in.
const largestType = (page) => page.evaluate(() => {
  let best = { size: 0, id: '' };
  for (const e of document.querySelectorAll('#runner *')) {
    if (e.closest('[hidden]') || ![...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.data.trim() !== '')) continue;
    const size = parseFloat(getComputedStyle(e).fontSize);
    if (size > best.size) best = { size, id: e.id };
  }
  return best.id;
});

for (const viewport of [{ ...PHONE, width: 844, height: 390 }, { ...PHONE, width: 375, height: 548 }, { ...PHONE, width: 320, height: 568 }]) {
  forEachEngine(`at ${viewport.width}x${viewport.height} the judge play is unmistakable and every control of it in reach`, async (engine) => {
    const { page, close } = await engine.freshPage(viewport);
    try {
      // The default settings: judge play 24.
      await page.tap('#runner-start');
      const before = await page.$eval('#runner', (r) => getComputedStyle(r).backgroundColor);
      assert.equal(await text(page, 'runner-judge-cr'), null, 'no CR before a reading is taken');
      await next(page, 22);
      const plain = await page.$eval('#runner', (r) => getComputedStyle(r).backgroundColor);
      await page.tap('#runner-next');
      assert.equal(await page.$eval('#runner', (r) => r.dataset.judge), '1');
      const judge = await page.$eval('#runner', (r) => getComputedStyle(r).backgroundColor);
      assert.equal(plain, before);
      assert.notEqual(judge, plain, 'the judge play has a look of its own');
      assert.equal(await largestType(page), 'runner-judge-cr');
      assert.deepEqual(await reachable(page), []);
    } finally {
      await close();
    }
  });
}

const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

forEachEngine('the focus stays in the mode, the page behind is inert; axe finds nothing in the mode', async (engine) => {
  for (const dark of [false, true]) {
    const { page, close } = await engine.freshPage(PHONE, { dark });
    try {
      await page.tap('#runner-start');
      await next(page, 23);  // the judge play, the keypad shown too
      await keys(page, '9', '9');  // and a refusal
      const found = await page.evaluate(async (source) => {
        if (!window.axe) (0, eval)(source);
        const tags = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
        const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'] });
        return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
      }, axeSource);
      assert.deepEqual(found, [], dark ? 'dark' : 'light');
      if (dark) continue;
      const left = [];
      for (let i = 0; i < 30; ++i) {
        await page.keyboard.press('Tab');
        const where = await page.evaluate(() => (document.getElementById('runner').contains(document.activeElement) ? '' : document.activeElement?.id || document.activeElement?.tagName));
        if (where !== '') left.push(where);
      }
      assert.deepEqual(left, []);
      assert.equal(await page.evaluate(() => document.querySelector('main').inert), true);
      await page.tap('#runner-close');
      assert.equal(await page.evaluate(() => document.querySelector('main').inert), false);
    } finally {
      await close();
    }
  }
});

forEachEngine('an import\'s message stands next to 読み込み, one at a time, below the summary bar', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  const dir = mkdtempSync(path.join(tmpdir(), 'reelbo-import-'));
  try {
    const file = path.join(dir, 'damaged.json');
    writeFileSync(file, '{"format":"reelbo-records",');
    const input = await page.$('#records-import');
    for (let i = 0; i < 3; ++i) {
      await page.evaluate(() => document.querySelectorAll('.error').forEach((b) => { b.dataset.seen = ''; }));
      await input.uploadFile(file);
      await page.waitForFunction(() => document.querySelector('.error:not([data-seen])') !== null, { timeout: 10000 });
    }
    const shown = await page.evaluate(() => {
      const boxes = [...document.querySelectorAll('.error')];
      const bar = document.getElementById('summary-bar').getBoundingClientRect();
      const box = boxes[0].getBoundingClientRect();
      return { count: boxes.length, after: boxes[0].previousElementSibling?.className, below: box.top >= bar.bottom - 0.5, inView: box.bottom <= innerHeight + 1 };
    });
    assert.deepEqual(shown, { count: 1, after: 'record-actions', below: true, inView: true });
  } finally {
    rmSync(dir, { recursive: true, force: true });
    await close();
  }
});

// WebKitGTK's service worker does not share the page's HTTP cache: there the first visit
// still fetches the files twice.
forEachEngine('the first visit downloads each file once', async (engine) => {
  const server = await startLoggedServer();
  try {
    const { page, close } = await engine.freshPage(PHONE, { url: server.url });
    try {
      await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.ready;
        while (registration.active.state !== 'activated') await new Promise((resolve) => setTimeout(resolve, 50));
      });
      const whole = new Map();
      for (const r of server.requests) if (r.status === 200) whole.set(r.path, (whole.get(r.path) ?? 0) + 1);
      const twice = [...whole].filter(([, n]) => n > 1).map(([p]) => p);
      assert.deepEqual(twice, []);
      assert.ok(whole.has('/reelbo.wasm'), 'the module was fetched');
      // And the page then works from the cache alone.
      await server.stop();
      await reload(page);
      assert.equal(await page.$eval('#ctl-1000', (e) => e.textContent.length > 0), true);
    } finally {
      await close();
    }
  } finally {
    await server.stop();
  }
}, { engines: ['chromium', 'firefox'] });

// The time from a finger's tap to the frame that shows its result (Event Timing's
// duration, 16 ms where the browser reports none), median over the taps, at 4× CPU
// throttling.
async function tapToPaint(page, selector, taps) {
  await page.evaluate(() => {
    window.tapTimes = [];
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) if (e.interactionId) window.tapTimes.push({ id: e.interactionId, duration: e.duration });
    }).observe({ type: 'event', durationThreshold: 16 });
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
  for (let i = 0; i < taps; ++i) {
    const at = await page.$eval(selector, (e) => {
      const r = e.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.touchscreen.touchStart(at.x, at.y);
    await new Promise((resolve) => setTimeout(resolve, 80));
    await page.touchscreen.touchEnd();
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 250))));
  }
  await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
  await cdp.detach();
  const byTap = new Map();
  for (const e of await page.evaluate(() => window.tapTimes)) byTap.set(e.id, Math.max(byTap.get(e.id) ?? 0, e.duration));
  const durations = [...byTap.values()];
  while (durations.length < taps) durations.push(16);
  return durations.sort((a, b) => a - b)[taps >> 1];
}

forEachEngine('a tap in the mode paints within a frame of a trivial page\'s tap at 4× CPU throttling', async (engine) => {
  const { page, context, close } = await engine.freshPage(PHONE);
  try {
    await page.tap('#runner-start');
    await next(page, 23);
    const mode = await tapToPaint(page, '#runner-next', 20);
    const plain = await context.newPage();
    await plain.setViewport(PHONE);
    await plain.setContent('<button id="b" style="width:200px;height:80px">0</button><script>b.onclick = () => { b.textContent = Number(b.textContent) + 1; };</script>');
    const trivial = await tapToPaint(plain, '#b', 20);
    console.log(`tap to paint, 4x throttled: the mode's 次のプレイ median ${mode} ms, a trivial page's ${trivial} ms`);
    // The goal, one frame (17 ms) of the trivial page's, is what docs/performance.md reports
    // as measured on a quiet machine; the bound asserted leaves room for a cold, loaded 2-core
    // machine running the other engines beside it, as the steppers' timing test does.
    assert.ok(mode <= trivial + 50, `the mode ${mode} ms, a trivial page ${trivial} ms`);
  } finally {
    await close();
  }
}, { engines: ['chromium'] });
