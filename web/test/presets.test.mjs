// preset.dat on the page: the bundled sample, a file the user picks, a damaged one.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, test } from 'node:test';
import {
  SAMPLE_PRESETS, act, box, controls, expectedBox, expectedEnabling, freshPage, iniBytes, iniValue,
  forEachEngine, listEntries, listedEntries, messages, reload, runReport, storedIni, useSite,
} from './support.mjs';
import { putStored, storedBytes } from './stored.mjs';

const data = path.join(path.dirname(fileURLToPath(import.meta.url)), 'data');
const UPLOAD = path.join(data, 'upload.dat');    // sorts by text, letter case ignored; an NR machine
const DAMAGED = path.join(data, 'damaged.dat');  // a machine line with six numbers
const MARKS = path.join(data, 'marks.dat');      // ～ and － in a name; a name with bytes that are no character
const EMPTY = path.join(data, 'empty.dat');      // a comment, no machine

const site = useSite();
const scratch = mkdtempSync(path.join(tmpdir(), 'reelbo-presets-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

// Picks a file in the page's file chooser and waits until the list has changed or a
// message is shown.
async function upload(page, file) {
  const entries = () => [...document.querySelectorAll('#ctl-1022 option')].map((o) => o.text).join('\n');
  const before = await page.evaluate(entries);
  const input = await page.$('#preset-file');
  await input.uploadFile(file);
  await page.waitForFunction((entriesSource, beforeText) => {
    const now = new Function(`return (${entriesSource})()`)();
    return document.querySelectorAll('.error').length > 0 || now !== beforeText;
  }, { timeout: 30000 }, entries.toString(), before);
}

const damagedMessage = () => runReport(['--list-presets', '--presets', DAMAGED]).message.replace(/\r?\n$/, '');

forEachEngine('a chosen preset.dat fills the selector in the order reelbo-report lists, and stays after a reload', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    await upload(page, UPLOAD);
    assert.deepEqual(await listEntries(page), listedEntries(UPLOAD));
    await act(page, ['click', 1021]);
    assert.equal(await box(page), expectedBox(['--presets', UPLOAD, 'bPreset=1', `szPreset=${(await listEntries(page))[0]}`]));
    for (const entry of ['zeta機設定6', 'Alpha機設定5']) {
      await act(page, ['pick', entry]);
      assert.equal(await box(page), expectedBox(['--presets', UPLOAD, 'bPreset=1', `szPreset=${entry}`]), entry);
    }
    const state = await controls(page);
    for (const [id, on] of Object.entries(expectedEnabling({ slogai: false, preset: true, dropOnly: true }))) {
      assert.equal(state.enabled[id], on, `enabled ${id}`);
    }
    // The NR machine with the Slogai method has no procedure.
    await act(page, ['click', 1001]);
    assert.equal(await box(page), expectedBox(['--presets', UPLOAD, 'bPreset=1', 'szPreset=Alpha機設定5', 'bSlogai=1']));
    assert.equal((await controls(page)).enabled[1012], false);

    await reload(page);
    assert.deepEqual(await listEntries(page), listedEntries(UPLOAD));
    assert.equal((await controls(page)).text[1022], 'Alpha機設定5');
    assert.equal(await box(page), expectedBox(['--presets', UPLOAD, 'bPreset=1', 'szPreset=Alpha機設定5', 'bSlogai=1']));

    await page.click('#preset-sample');
    await page.waitForFunction(() => document.querySelector('#ctl-1022').options[0]?.text.startsWith('サンプル'), { timeout: 30000 });
    assert.deepEqual(await listEntries(page), listedEntries(SAMPLE_PRESETS));
    await reload(page);
    assert.deepEqual(await listEntries(page), listedEntries(SAMPLE_PRESETS));
  } finally {
    await close();
  }
});

forEachEngine('a damaged preset.dat shows the message and leaves the previous presets and manual input', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    await upload(page, DAMAGED);
    assert.deepEqual(await messages(page), [damagedMessage()]);
    assert.deepEqual(await placeOfMessage(page), { afterFiles: true, inView: true });
    assert.deepEqual(await listEntries(page), listedEntries(SAMPLE_PRESETS));
    await act(page, ['type', 1006, '300']);
    assert.equal(await box(page), expectedBox(['uAdd=300']));
    await reload(page);
    assert.deepEqual(await messages(page), []);
    assert.deepEqual(await listEntries(page), listedEntries(SAMPLE_PRESETS));
  } finally {
    await close();
  }
});

// Where the message box is: right after the preset file's buttons, inside the viewport.
const placeOfMessage = (page) => page.$eval('.error', (e) => {
  const r = e.getBoundingClientRect();
  return {
    afterFiles: e.previousElementSibling?.classList.contains('files') ?? false,
    inView: r.top >= -1 && r.bottom <= innerHeight + 1,
  };
});

test('a chosen preset.dat without entries asks before it replaces the stored one', async () => {
  const { page, close } = await freshPage(site);
  try {
    await upload(page, UPLOAD);
    const stored = await storedBytes(page, 'preset');
    await page.evaluate(() => window.scrollTo(0, 0));
    await upload(page, EMPTY);
    assert.equal((await messages(page)).length, 1);
    assert.deepEqual(await placeOfMessage(page), { afterFiles: true, inView: true });
    await page.click('.error button:last-of-type');  // やめる
    assert.deepEqual(await messages(page), []);
    assert.deepEqual(await listEntries(page), listedEntries(UPLOAD));
    assert.deepEqual(await storedBytes(page, 'preset'), stored);

    await upload(page, EMPTY);
    await page.click('.error button:first-of-type');  // 置き換える
    await page.waitForFunction(() => document.querySelectorAll('#ctl-1022 option').length === 0);
    const state = await controls(page);
    assert.equal(state.checked[1020], true);
    assert.equal(state.enabled[1021], false);
    assert.deepEqual(await storedBytes(page, 'preset'), readFileSync(EMPTY));
    await reload(page);
    assert.deepEqual(await listEntries(page), []);
  } finally {
    await close();
  }
});

forEachEngine('a damaged stored preset.dat shows the message at start and the page goes on with manual input', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    await act(page, ['click', 1021]);  // the preset input was chosen
    await putStored(page, 'preset', readFileSync(DAMAGED));
    await reload(page);
    assert.deepEqual(await messages(page), [damagedMessage()]);
    const state = await controls(page);
    assert.equal(state.checked[1020], true);
    assert.equal(state.enabled[1021], false);
    assert.equal(state.enabled[1022], false);
    assert.deepEqual(await listEntries(page), []);
    assert.equal(await box(page), expectedBox([]));
    await act(page, ['type', 1007, '101']);
    assert.equal(await box(page), expectedBox(['uHigh=101']));
  } finally {
    await close();
  }
});

forEachEngine('machine names with ～ and －, or with bytes that are no character, are shown, reported and kept as reelbo-report has them', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    await upload(page, MARKS);
    assert.deepEqual(await listEntries(page), listedEntries(MARKS));
    await act(page, ['click', 1021]);

    const marked = '波\uFF5E機\uFF0D改設定6';  // FULLWIDTH TILDE and FULLWIDTH HYPHEN-MINUS, as CP932 has them
    await act(page, ['pick', marked]);
    assert.equal(await box(page), expectedBox(['--presets', MARKS, 'bPreset=1', `szPreset=${marked}`]));
    assert.match(await box(page), /^\[波\uFF5E機\uFF0D改設定6判別\]/);
    const markedBytes = Buffer.from('\x94\x67\x81\x60\x8b\x40\x81\x7c\x89\xfc\x90\xdd\x92\xe8\x36', 'latin1');
    assert.deepEqual(iniValue(await storedIni(page), 'szPreset'), markedBytes);
    await reload(page);
    assert.equal((await controls(page)).text[1022], marked);

    // The pair 0x85 0x40 is no character: "?" and then "@", as reelbo-report lists it.
    const broken = 'Broken?@機設定6';
    assert.ok(listedEntries(MARKS).includes(broken));
    await act(page, ['pick', broken]);
    const brokenBytes = Buffer.from('Broken\x85\x40\x8b\x40\x90\xdd\x92\xe8\x36', 'latin1');
    assert.deepEqual(iniValue(await storedIni(page), 'szPreset'), brokenBytes);
    const ini = path.join(scratch, 'broken.ini');
    writeFileSync(ini, iniBytes({ bPreset: 1, szPreset: brokenBytes }));
    assert.equal(await box(page), expectedBox(['--ini', ini, '--presets', MARKS]));
    await reload(page);
    assert.equal((await controls(page)).text[1022], broken);
  } finally {
    await close();
  }
});
