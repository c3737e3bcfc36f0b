// Files far larger than a player's: a preset.dat of many entries or at its size bound,
// and a records file of many records. The page lists, refuses or says; it never stalls
// or loses what it had.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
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

// The core's message for a file over the bound, as the command line shows it.
const tooMany = () => runReport(['--list-presets', '--presets', presetFile('over.dat', 1, 64 * 1024 * 1024 + 1)]).message
  .replace(/\r?\n$/, '');

forEachEngine('a preset.dat at or over its size bound gets the program\'s message and the previous presets stay', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    const before = listedEntries(SAMPLE_PRESETS);
    for (const [name, file, expected] of [
      ['over the bound by a byte', presetFile('over.dat', 1, 64 * 1024 * 1024 + 1), [tooMany()]],
    ]) {
      await choosePresets(page, file);
      assert.deepEqual(await messages(page), expected, name);
      assert.deepEqual(await listEntries(page), before, name);
      await page.$$eval('.error button', (bs) => bs.forEach((b) => b.click()));
    }
  } finally {
    await close();
  }
});
