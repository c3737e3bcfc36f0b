// Files far larger than a player's: a preset.dat of many entries or at its size bound,
// and a records file of many records. The page lists, refuses or says; it never stalls
// or loses what it had.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, truncateSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, test } from 'node:test';
import {
  REPORT, SAMPLE_PRESETS, act, box, expectedBox, forEachEngine, freshPage, listEntries, listedEntries, messages,
  runReport, useSite,
} from './support.mjs';

const site = useSite();
const scratch = mkdtempSync(path.join(tmpdir(), 'reelbo-large-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

// A preset.dat of machines "M0000000".."M<count-1>", each with six different subtract
// values (five entries a machine: 設定2..設定6), padded with a comment to exactly size bytes when given.
function presetFile(name, machines, size) {
  const lines = [];
  for (let i = 0; i < machines; ++i) lines.push(`M${String(i).padStart(7, '0')},256,97,98,99,100,101,102\r\n`);
  let text = lines.join('');
  if (size !== undefined) {
    const pad = size - text.length - 3;
    assert.ok(pad >= 0);
    text += ';' + 'x'.repeat(pad) + '\r\n';
  }
  const file = path.join(scratch, name);
  writeFileSync(file, text, 'latin1');
  return file;
}

// Picks a file in the page's file chooser; resolves once the selector's entries have
// changed or a message is shown, with the milliseconds that took.
async function choosePresets(page, file) {
  const input = await page.$('#preset-file');
  const before = await page.$eval('#ctl-1022', (e) => e.options.length);
  const start = Date.now();
  await input.uploadFile(file);
  await page.waitForFunction((count) => document.querySelectorAll('.error').length > 0 ||
    document.querySelector('#ctl-1022').options.length !== count, { timeout: 60000, polling: 50 }, before);
  return Date.now() - start;
}

// The entries reelbo-report lists for a long preset file.
const listedMany = (file) => execFileSync(REPORT, ['--list-presets', '--presets', file], { maxBuffer: 1 << 28 })
  .toString('utf8').split(/\r?\n/).filter((line) => line !== '');

test('a preset.dat of 100,000 entries is listed within a few seconds, in the order reelbo-report lists', async (t) => {
  const file = presetFile('many.dat', 20000);
  const listed = listedMany(file);
  assert.equal(listed.length, 100000);
  const { page, close } = await freshPage(site);
  try {
    const ms = await choosePresets(page, file);
    t.diagnostic(`100,000 entries listed in ${ms} ms`);
    assert.ok(ms < 10000, `${ms} ms`);
    assert.deepEqual(await page.$eval('#ctl-1022', (e) => Array.from(e.options, (o) => o.text)), listed);
    await act(page, ['click', 1021]);
    await act(page, ['pick', 'M0012345設定4']);
    assert.equal(await box(page), expectedBox(['--presets', file, 'bPreset=1', 'szPreset=M0012345設定4']));
  } finally {
    await close();
  }
});

// A preset.dat of 4 GiB: a machine line and then zero bytes (a sparse file, no disk used).
function huge() {
  const file = presetFile('huge.dat', 1);
  truncateSync(file, 4 * 1024 ** 3);
  return file;
}

// The core's message for a file over the bound, as the command line shows it.
const tooMany = () => runReport(['--list-presets', '--presets', presetFile('over.dat', 1, 64 * 1024 * 1024 + 1)]).message
  .replace(/\r?\n$/, '');

forEachEngine('a preset.dat at or over its size bound gets the program\'s message and the previous presets stay', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    const before = listedEntries(SAMPLE_PRESETS);
    // Exactly at the bound, the file's millions of entries are more than the module's
    // memory holds, or than the loader takes.
    for (const [name, file, expected] of [
      ['over the bound by a byte', presetFile('over.dat', 1, 64 * 1024 * 1024 + 1), [[tooMany()]]],
      ['at the bound', presetFile('full.dat', 1900000, 64 * 1024 * 1024), [[tooMany()], ['メモリ不足です。\n']]],
      ['4 GiB (more than the browser holds at once)', huge(), [[tooMany()]]],
    ]) {
      await choosePresets(page, file);
      const shown = await messages(page);
      assert.ok(expected.some((m) => JSON.stringify(m) === JSON.stringify(shown)),
        `${name}: ${JSON.stringify(shown)}`);
      assert.deepEqual(await listEntries(page), before, name);
      await page.$$eval('.error button', (bs) => bs.forEach((b) => b.click()));
    }
  } finally {
    await close();
  }
});

// A records file of count records of one machine, written out as the page writes one.
function recordsFile(name, count) {
  const records = [];
  for (let i = 0; i < count; ++i) {
    const created = new Date(Date.UTC(2026, 0, 1) + i * 60000).toISOString();
    records.push(`{"id":"r${i}","created":"${created}","name":"${i}番台","entry":"サンプル機A設定6","manual":null,` +
      `"method":"slomaga","variant":"drop","readings":[],"tally":"01"}`);
  }
  const file = path.join(scratch, name);
  writeFileSync(file, `{"format":"reelbo-records","version":2,"ini":null,"presetFile":null,"priors":{},` +
    `"records":[${records.join(',')}]}\n`);
  return file;
}

forEachEngine('a records file of 250,000 records is listed a page at a time, and the rest follows at 続きを表示', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    const input = await page.$('#records-import');
    const file = recordsFile('many.json', 250000);
    const start = Date.now();
    await input.uploadFile(file);
    await page.waitForFunction(() => document.querySelector('#record-list .record-more'), { timeout: 60000, polling: 50 });
    console.log(`${engine.name}: 250,000 records listed in ${Date.now() - start} ms`);
    const shown = () => page.evaluate(() => ({
      records: document.querySelectorAll('#record-list .record').length,
      more: document.querySelector('#record-list .record-more button')?.textContent ?? null,
      newest: document.querySelector('#record-list .record input').value,
    }));
    // The newest first: 249999番台 was made last.
    assert.deepEqual(await shown(), { records: 200, more: '続きを表示（残り249800件）', newest: '249999番台' });
    await page.click('#record-list .record-more button');
    assert.deepEqual(await shown(), { records: 400, more: '続きを表示（残り249600件）', newest: '249999番台' });
    const last = await page.evaluate(() => [...document.querySelectorAll('#record-list .record input')].pop().value);
    assert.equal(last, '249600番台');
  } finally {
    await close();
  }
});

// An entry whose two sub-role rates are close (1/2 and 1/1.99472266): the exact figures of
// its sequential test would hold the page for seconds.
const CLOSE_RATES = path.join(path.dirname(fileURLToPath(import.meta.url)), 'data', 'close_rates.dat');

test('choosing an entry of two close rates holds the page less than a second, and its picture says what was left out', async (t) => {
  const { page, close } = await freshPage(site);
  try {
    await choosePresets(page, CLOSE_RATES);
    // A heartbeat every 20 ms: the longest gap between two beats is how long the page was held.
    await page.evaluate(() => {
      window.beats = { last: performance.now(), longest: 0 };
      setInterval(() => {
        const now = performance.now();
        beats.longest = Math.max(beats.longest, now - beats.last);
        beats.last = now;
      }, 20);
    });
    // The preset input chooses the first entry; every entry has the same two rates.
    await act(page, ['click', 1021]);
    for (const entry of ['サンプル機A設定2', 'サンプル機A設定6']) {
      if (entry !== 'サンプル機A設定2') await act(page, ['pick', entry]);
      await page.waitForFunction(() => !document.getElementById('judge').hidden &&
        document.getElementById('judge-oc').complete, { timeout: 30000 });
      await new Promise((resolve) => setTimeout(resolve, 200));
      assert.equal(await box(page), expectedBox(['--presets', CLOSE_RATES, 'bPreset=1', `szPreset=${entry}`]), entry);
    }
    const longest = await page.evaluate(() => beats.longest);
    t.diagnostic(`the page was held at most ${Math.round(longest)} ms`);
    assert.ok(longest < 1000, `${Math.round(longest)} ms`);
    const picture = await page.evaluate(() => fetch(document.getElementById('judge-oc').src).then((r) => r.text()));
    assert.match(picture, /逐次検定（上限888780回）：計算量が多く省略/);
  } finally {
    await close();
  }
});
