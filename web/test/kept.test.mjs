// Nothing the player recorded is lost: a mark, a reading and a new record are on disk once
// the page shows them kept (the browser killed 300 ms later and launched again on the same
// profile still has them), and storage that refuses a write is told at once, the marks
// stay on screen, and nothing kept before is touched.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { ENGINES, PHONE, act, awayFromPage, forEachEngine, messages, paste, settled, useSite } from './support.mjs';
import { hasBrowser, persistentBrowser } from './relaunch.mjs';
import { storedValue } from './stored.mjs';

const site = useSite();
const ENTRY = 'サンプル機A設定6';
const KILLED = ['chromium', 'firefox'];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const keptSign = (page, id) => page.$eval(`#${id}`, (e) => ({ state: e.dataset.state, text: e.textContent }));
const waitKept = (page, id) => page.waitForFunction((sign) => document.getElementById(sign).dataset.state === 'kept',
  { timeout: 10000 }, id);
const metas = (page) => page.$$eval('#record-list .record-meta', (ps) => ps.map((p) => p.textContent.replace(/^.*?　.*?　/, '')));
const readings = (page) => page.$$eval('#record-list .record-readings', (ps) => ps.map((p) => p.textContent));
const count = (page) => page.$eval('#judge-count', (e) => e.textContent);

// The judge panel of the sample entry, its settings kept.
async function pickEntry(page) {
  await act(page, ['click', 1021]);
  await act(page, ['pick', ENTRY]);
  await settled(page);
  await waitKept(page, 'judge-kept');
}

// Runs fn(browser) in each killable engine, a subtest each.
function inKilledEngines(name, fn) {
  test(name, async (t) => {
    for (const engine of KILLED.filter((e) => ENGINES.includes(e))) {
      await t.test(engine, async (st) => {
        if (!hasBrowser(engine)) {
          st.skip(`no ${engine} browser`);
          return;
        }
        const browser = persistentBrowser(engine, site.server.url);
        try {
          await fn(browser);
        } finally {
          await browser.remove();
        }
      });
    }
  });
}

inKilledEngines('a reading, a mark and a new record survive a kill of the browser 300 ms after they show as kept', async (browser) => {
  let page = await browser.open();
  // A reading at the judge play of the default settings (24P, CR 30).
  await page.tap('#runner-start');
  for (let i = 1; i < 24; ++i) await page.tap('#runner-next');
  for (const key of ['3', '0', 'ok']) await page.tap(`#runner-keypad button[data-key="${key}"]`);
  await waitKept(page, 'runner-kept');
  assert.equal((await keptSign(page, 'runner-kept')).text, '✓ 保存済み');
  await sleep(300);
  await browser.kill();
  page = await browser.open();
  assert.deepEqual(await readings(page), ['24P CR30:判別P']);
  // The relaunch reopened the run at the play it had reached; it is closed to reach the
  // judge panel.
  await page.waitForSelector('#runner:not([hidden])');
  assert.equal(await page.$eval('#runner', (r) => Number(r.dataset.play)), 24);
  await page.tap('#runner-close');

  // A mark of the tally.
  await pickEntry(page);
  await page.tap('#tally-hit');
  await waitKept(page, 'judge-kept');
  await sleep(300);
  await browser.kill();
  page = await browser.open();
  assert.equal(await count(page), '1回中 1回出現（100.0%）');

  // A new record.
  await page.tap('#record-new');
  await waitKept(page, 'records-kept');
  await sleep(300);
  await browser.kill();
  page = await browser.open();
  assert.equal(await count(page), '0回中 0回出現');
  assert.deepEqual((await metas(page)).sort(), ['集計 0回中 0回出現', '集計 0回中 0回出現', '集計 1回中 1回出現']);
  assert.deepEqual(page.scriptErrors, []);
});

inKilledEngines('a mark whose page is closed while its write is pending is there when the browser is launched again', async (browser) => {
  let page = await browser.open();
  await pickEntry(page);
  // A page open for a while: its storage stays open.
  await sleep(6000);
  await page.tap('#tally-hit');
  await page.tap('#tally-miss');
  // Closed at once, before the write can have completed; the browser killed soon after.
  const pending = await keptSign(page, 'judge-kept');
  await page.close();
  await sleep(300);
  await browser.kill();
  page = await browser.open();
  assert.equal(await count(page), '2回中 1回出現（50.0%）', `the sign said ${pending.state} at the close`);
});

// Storage that refuses every write from now on, as a full disk does (the browser's own
// IndexedDB, its writes made to fail), and the same made to take writes again.
const refuseWrites = (page) => page.evaluate(() => {
  window.keptPut = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function put() {
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  };
});
const takeWrites = (page) => page.evaluate(() => {
  IDBObjectStore.prototype.put = window.keptPut;
});
const REFUSED = '保存できませんでした（ブラウザの保存領域がいっぱいか、保存を拒まれました）。保存できるまで、画面の記録はこのページにだけあります。';

forEachEngine('storage that refuses a write: told at once, the marks stay on screen until kept, nothing kept is lost', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  const dir = mkdtempSync(path.join(tmpdir(), 'reelbo-kept-'));
  try {
    await pickEntry(page);
    await page.tap('#tally-hit');
    await waitKept(page, 'judge-kept');

    await refuseWrites(page);
    await page.tap('#tally-hit');
    await page.tap('#tally-miss');
    await page.waitForFunction(() => document.getElementById('judge-kept').dataset.state === 'failed', { timeout: 10000 });
    assert.deepEqual(await messages(page), [REFUSED], 'told once, at once');
    assert.equal(await count(page), '3回中 2回出現（66.7%）');
    assert.equal((await keptSign(page, 'judge-kept')).text, '未保存');
    assert.deepEqual((await storedValue(page, 'records')).map((r) => r.tally), ['1'], 'what was kept is kept');

    // An import whose records cannot be stored says so; they stay listed.
    const file = path.join(dir, 'records.json');
    const record = { id: 'imported', created: '2026-12-01T10:00:00.000Z', name: '', entry: ENTRY, manual: null, method: 'slomaga', variant: null, readings: [], tally: '0' };
    writeFileSync(file, JSON.stringify({ format: 'reelbo-records', version: 2, ini: null, presetFile: null, priors: {}, records: [record] }));
    await (await page.$('#records-import')).uploadFile(file);
    await page.waitForFunction(() => [...document.querySelectorAll('.error p')].some((p) => p.textContent.startsWith('読み込んだ記録')), { timeout: 10000 });
    assert.equal(await page.$$eval('#record-list .record', (rs) => rs.length), 2);

    // Room again: the next write takes everything on screen.
    await takeWrites(page);
    await page.tap('#tally-hit');
    await waitKept(page, 'judge-kept');
    assert.deepEqual((await storedValue(page, 'records')).map((r) => r.tally).sort(), ['0', '1101']);
  } finally {
    rmSync(dir, { recursive: true, force: true });
    await close();
  }
});

forEachEngine('tallies of an earlier page stay in localStorage until the records holding them are stored', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    // An earlier page's tally, and a database this page cannot open (one of a newer page).
    await awayFromPage(page, () => page.evaluate(async () => {
      localStorage.setItem(`reelbo.tally.サンプル機A設定6`, '101');
      await new Promise((resolve, reject) => {
        const r = indexedDB.open('reelbo', 1000);
        r.onsuccess = () => resolve(r.result.close());
        r.onerror = () => reject(r.error);
      });
    }));
    assert.deepEqual(await messages(page), [REFUSED]);
    await act(page, ['click', 1021]);
    await act(page, ['pick', ENTRY]);
    assert.equal(await count(page), '3回中 2回出現（66.7%）');
    assert.equal((await keptSign(page, 'judge-kept')).state, 'failed');
    assert.equal(await page.evaluate(() => localStorage.getItem('reelbo.tally.サンプル機A設定6')), '101');
  } finally {
    await close();
  }
});

forEachEngine('a typed prior of 0 or 100 is refused (pasted whole), and one between is kept', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    await pickEntry(page);
    const posterior = await page.$eval('#judge-posterior', (e) => e.textContent);
    await page.tap('#judge-prior-typed');
    for (const typed of ['0', '０', '0.0', '100']) {
      await page.tap('#judge-prior-value');
      await page.$eval('#judge-prior-value', (e) => e.select());
      await page.keyboard.press('Backspace');
      await paste(page, typed);
      const shown = await page.evaluate(() => ({
        invalid: document.getElementById('judge-prior-value').getAttribute('aria-invalid'),
        note: document.getElementById('judge-prior-note').textContent,
        posterior: document.getElementById('judge-posterior').textContent,
      }));
      assert.deepEqual(shown, { invalid: 'true', note: '0より大きく100より小さい数を入力してください', posterior }, typed);
      await waitKept(page, 'judge-kept');
      assert.equal(await storedValue(page, `prior.${ENTRY}`), null, typed);
    }
    await page.$eval('#judge-prior-value', (e) => e.select());
    await paste(page, '0.5');
    await waitKept(page, 'judge-kept');
    assert.equal(await storedValue(page, `prior.${ENTRY}`), 't0.5');
  } finally {
    await close();
  }
});

forEachEngine('of two copies of a record that differ, the one deleted or renamed is that one, across a reload', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  const dir = mkdtempSync(path.join(tmpdir(), 'reelbo-kept-'));
  try {
    const copy = (tally) => ({ id: 'shared', created: '2026-12-01T10:00:00.000Z', name: '', entry: ENTRY, manual: null, method: 'slomaga', variant: null, readings: [], tally });
    const file = path.join(dir, 'records.json');
    writeFileSync(file, JSON.stringify({ format: 'reelbo-records', version: 2, ini: null, presetFile: null, priors: {}, records: [copy('0'), copy('11')] }));
    await (await page.$('#records-import')).uploadFile(file);
    await page.waitForFunction(() => document.querySelectorAll('#record-list .record[data-conflict="1"]').length === 2, { timeout: 10000 });
    const byTally = (tally) => page.$$eval('#record-list .record', (rs, t) => rs.findIndex((r) => r.querySelector('.record-meta').textContent.includes(`集計 ${t.length}回中`)), tally);
    const names = await page.$$('#record-list .record input');
    await names[await byTally('11')].type('7番台');
    await page.keyboard.press('Enter');
    await page.tap('#records-heading');
    await waitKept(page, 'records-kept');
    const deletes = await page.$$('#record-list .record-delete');
    await deletes[await byTally('0')].tap();
    await waitKept(page, 'records-kept');
    await page.reload();
    await page.waitForSelector('body[data-ready="1"]');
    assert.deepEqual(await page.$$eval('#record-list .record', (rs) => rs.map((r) => [r.querySelector('input').value, r.dataset.conflict ?? null])), [['7番台', null]]);
    assert.deepEqual((await storedValue(page, 'records')).map((r) => [r.name, r.tally]), [['7番台', '11']]);
  } finally {
    rmSync(dir, { recursive: true, force: true });
    await close();
  }
}, { engines: ['chromium'] });
