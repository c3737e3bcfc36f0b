// Speed and size, measured in the browser: the slowest inputs of the dialog's domain, the
// first report after navigation, everything the page transfers. Figures are printed as
// test diagnostics; REELBO_SCREENSHOT names a PNG of the page at the phone viewport.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { test } from 'node:test';
import { PHONE, SITE, box, expectedBox, freshPage, iniBytes, reload, reloadWithIni, useSite } from './support.mjs';

const site = useSite();

// The slowest generations of the dialog's domain (the native benchmark's inputs).
const slowest = [
  { name: 'Slomaga 983/655/654, CR 2, MAX-BET 17', edit: 1011, text: '2',
    keys: { uAdd: 983, uHigh: 655, uLow: 654, uCR: 2, bResetOO: 0, bFixedMB: 1, uMaxBet: 17 } },
  { name: 'the same with every section (±50, SS, morning)', edit: 1011, text: '2',
    keys: { uAdd: 983, uHigh: 655, uLow: 654, uCR: 2, bResetOO: 0, bFixedMB: 1, uMaxBet: 17, bResetSS: 1, bMorning: 1, uRange: 50 } },
  { name: 'Slogai 999 plays listed one by one', edit: 1009, text: '999', keys: { bSlogai: 1, uMax: 999, bScope: 0 } },
];

for (const input of slowest) {
  test(`regeneration under 10 ms: ${input.name}`, async (t) => {
    const { page, close } = await freshPage(site);
    try {
      await reloadWithIni(page, iniBytes(input.keys));
      const args = Object.entries(input.keys).map(([k, v]) => `${k}=${v}`);
      assert.equal(await box(page), expectedBox(args));
      const times = await page.evaluate((id, text) => {
        const edit = document.getElementById('ctl-' + id);
        const out = [];
        for (let i = 0; i < 30; ++i) {
          edit.value = text;
          const start = performance.now();
          edit.dispatchEvent(new Event('input', { bubbles: true }));
          out.push(performance.now() - start);
        }
        return out.sort((a, b) => a - b);
      }, input.edit, input.text);
      const median = times[times.length >> 1];
      t.diagnostic(`${input.name}: median ${median.toFixed(2)} ms, slowest ${times.at(-1).toFixed(2)} ms`);
      assert.ok(median < 10, `median ${median} ms`);
    } finally {
      await close();
    }
  });
}

// Runs in the page before its scripts: notes when the first report is shown.
function markReportShown() {
  new MutationObserver((_, observer) => {
    if (document.body?.dataset.ready === '1') {
      window.reportShownAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'] });
}

test('the first report within 1 s of navigation; at most 150 KB transferred (gzip -9)', async (t) => {
  const { page, close } = await freshPage(site);
  try {
    await page.evaluateOnNewDocument(markReportShown);
    // A first visit (nothing cached) in a second fresh context, then a repeat visit.
    const first = await (await site.browser.createBrowserContext()).newPage();
    const firstFiles = new Set();
    first.on('response', (response) => {
      const url = new URL(response.url());
      if (url.protocol === 'blob:' || url.protocol === 'data:') return;  // made by the page itself
      assert.equal(url.host, `127.0.0.1:${site.server.port}`, 'nothing from elsewhere');
      firstFiles.add(url.pathname === '/' ? '/index.html' : url.pathname);
    });
    await first.evaluateOnNewDocument(markReportShown);
    await first.setViewport(PHONE);
    await first.goto(site.server.url);
    await first.waitForSelector('body[data-ready="1"]');
    const firstAt = await first.evaluate(() => window.reportShownAt);
    await first.browserContext().close();
    await reload(page);
    const repeatAt = await page.evaluate(() => window.reportShownAt);
    t.diagnostic(`first report: ${firstAt.toFixed(0)} ms after navigation on a first visit, ${repeatAt.toFixed(0)} ms on a repeat visit`);
    assert.ok(firstAt < 1000, `first visit: ${firstAt} ms`);
    assert.ok(repeatAt < 1000, `repeat visit: ${repeatAt} ms`);

    // Every file of the first visit and of the service worker's list, compressed.
    const cached = readFileSync(path.join(SITE, 'sw.js'), 'utf8').match(/'\.\/[^']+'/g).map((s) => s.slice(3, -1));
    const all = new Set([...[...firstFiles].map((f) => f.slice(1)), ...cached, 'sw.js']);
    let raw = 0;
    let gzip = 0;
    const sizes = [];
    for (const file of all) {
      const bytes = readFileSync(path.join(SITE, file));
      const packed = gzipSync(bytes, { level: 9 }).length;
      raw += bytes.length;
      gzip += packed;
      sizes.push(`${file} ${(packed / 1024).toFixed(1)}`);
    }
    t.diagnostic(`transfer: ${(raw / 1024).toFixed(1)} KB, ${(gzip / 1024).toFixed(1)} KB gzip (${sizes.join(', ')})`);
    // The budget of a phone's first visit: everything it fetches and caches, compressed as
    // a server would (scripts/serve-web.py).
    assert.ok(gzip <= 150 * 1024, `${(gzip / 1024).toFixed(1)} KB gzip, above the budget of 150 KB`);

    if (process.env.REELBO_SCREENSHOT) {
      const shot = await (await site.browser.createBrowserContext()).newPage();
      await shot.setViewport({ ...PHONE, deviceScaleFactor: 2 });
      await shot.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }]);
      await shot.goto(site.server.url);
      await shot.waitForSelector('body[data-ready="1"]');
      await shot.screenshot({ path: process.env.REELBO_SCREENSHOT, fullPage: true });
      await shot.browserContext().close();
    }
  } finally {
    await close();
  }
});

// The guided mode opens on plays walked once, for the slowest procedures of the domain.
test('the guided mode opens within 50 ms at 4x CPU throttling, each play within 5 ms', async (t) => {
  const { page, close } = await freshPage(site);
  try {
    for (const keys of [
      { uAdd: 998, uHigh: 665, uLow: 664, bResetOO: 0 },
      { uAdd: 998, uHigh: 665, uLow: 664, bResetOO: 0, uRange: 50 },
    ]) {
      await reloadWithIni(page, iniBytes(keys));
      // The page lays the screen out once while idle after loading (runner.js).
      await page.waitForSelector('#runner[data-warmed="1"]');
      const cdp = await page.createCDPSession();
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
      const times = await page.evaluate(() => {
        const open = [];
        const step = [];
        for (let i = 0; i < 9; ++i) {
          // Opening, and the layout of the screen it shows.
          let start = performance.now();
          document.getElementById('runner-start').click();
          document.getElementById('runner').getBoundingClientRect();
          open.push(performance.now() - start);
          for (let j = 0; j < 10; ++j) {
            start = performance.now();
            document.getElementById('runner-next').click();
            step.push(performance.now() - start);
          }
          document.getElementById('runner-close').click();
        }
        return { first: open[0], open: open.sort((a, b) => a - b), step: step.sort((a, b) => a - b) };
      });
      await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
      await cdp.detach();
      const median = (v) => v[v.length >> 1];
      const name = Object.entries(keys).map(([k, v]) => `${k}=${v}`).join(' ');
      t.diagnostic(`guided mode, ${name}, 4x throttled: opening median ${median(times.open).toFixed(1)} ms ` +
        `(the first ${times.first.toFixed(1)}, slowest ${times.open.at(-1).toFixed(1)}), a play median ${median(times.step).toFixed(2)} ms`);
      assert.ok(median(times.open) < 50, `opening ${median(times.open)} ms`);
      assert.ok(median(times.step) < 5, `a play ${median(times.step)} ms`);
    }
  } finally {
    await close();
  }
});

// The judge panel of a sample entry, with the CPU slowed down four times: a tap on 出現
// (the tally's figures), a change of the prior and choosing the entry (every figure of
// the entry: the exact sequential endings, the designed rule, the picture of the rules).
test('judge panel under 50 ms a tap; choosing an entry under 500 ms (4x CPU throttling)', async (t) => {
  const { page, close } = await freshPage(site);
  try {
    await page.tap('#ctl-1021');
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    const times = await page.evaluate(() => {
      const timed = (action, count) => {
        const out = [];
        for (let i = 0; i < count; ++i) {
          const start = performance.now();
          action(i);
          out.push(performance.now() - start);
        }
        return out.sort((a, b) => a - b);
      };
      const select = document.getElementById('ctl-1022');
      const pick = (text) => {
        select.selectedIndex = [...select.options].findIndex((o) => o.text === text);
        select.dispatchEvent(new Event('change', { bubbles: true }));
      };
      const entry = timed((i) => pick(i % 2 ? 'サンプル機A設定6' : 'サンプル機A設定5'), 10);
      pick('サンプル機A設定6');
      const hit = document.getElementById('tally-hit');
      const tap = timed(() => hit.click(), 30);
      const radios = [...document.querySelectorAll('input[name="judge-prior"]')].slice(0, 3);
      const prior = timed((i) => radios[i % 3].click(), 30);
      return { entry, tap, prior };
    });
    const median = (list) => list[list.length >> 1];
    t.diagnostic(`judge panel at 4x throttling: tap median ${median(times.tap).toFixed(2)} ms, prior median ${median(times.prior).toFixed(2)} ms, ` +
      `entry median ${median(times.entry).toFixed(2)} ms (slowest ${times.entry.at(-1).toFixed(2)} ms)`);
    assert.ok(median(times.tap) < 50, `tap ${median(times.tap)} ms`);
    assert.ok(median(times.prior) < 50, `prior ${median(times.prior)} ms`);
    assert.ok(median(times.entry) < 500, `entry ${median(times.entry)} ms`);
  } finally {
    await close();
  }
});
