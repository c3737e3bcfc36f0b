// What the page keeps and hands out: the settings in the browser's storage as the INI
// file's bytes, the saved report file, the copied text.
import assert from 'node:assert/strict';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import {
  SAMPLE_PRESETS, act, box, controls, copied, decodeSjis, expectedBox, forEachEngine, freshPage, iniBytes, listEntries, listedEntries,
  reload, reloadWithIni, runReport, storedIni, useSite,
} from './support.mjs';
import { storedBytes } from './stored.mjs';

const site = useSite();
let scratch;
before(() => {
  scratch = mkdtempSync(path.join(tmpdir(), 'reelbo-web-'));
});
after(() => rmSync(scratch, { recursive: true, force: true }));

forEachEngine('a reload keeps every setting, stored as an INI file that reelbo-report reads alike', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    const actions = [
      ['click', 1001], ['click', 1003], ['click', 1004], ['type', 1009, '321'], ['click', 1002],
      ['type', 1011, '12'], ['type', 1024, '2'], ['click', 1032], ['click', 1005], ['click', 1033],
      ['click', 1034], ['click', 1026], ['type', 1006, '300'], ['type', 1007, '120'], ['type', 1008, '110'],
      ['click', 1021], ['pick', 'サンプル機C設定6'],
    ];
    for (const action of actions) await act(page, action);
    const changed = await controls(page);
    const shown = await box(page);

    await reload(page);
    assert.deepEqual(await controls(page), changed);
    assert.equal(await box(page), shown);

    // The stored bytes are the INI text of the Windows program: Shift-JIS, the section
    // リール坊, "Version" and then every key of the settings in their order.
    const ini = decodeSjis(await storedIni(page));
    const keys = [...ini.matchAll(/^(\w+)=(.*)$/gm)].map((m) => `${m[1]}=${m[2].replace(/\r$/, '')}`);
    assert.match(ini, /^\[リール坊\]\r?\n/);
    assert.deepEqual(keys, [
      'Version=4.0', 'lPosX=50', 'lPosY=50', 'bSlogai=0', 'uMax=321', 'bEven=1', 'bScope=0', 'uCR=12',
      'bResetOO=0', 'bFixedMB=1', 'uMaxBet=11', 'bResetSS=1', 'bMorning=1', 'uRange=2', 'nTestPlay=0',
      'uMaxLine=10', 'bPreset=1', 'szPreset=サンプル機C設定6', 'bNoReset=1', 'uAdd=300', 'uHigh=120', 'uLow=110',
    ]);
    const iniFile = path.join(scratch, `reload-${engine.name}.ini`);
    writeFileSync(iniFile, await storedIni(page));
    assert.equal(shown, expectedBox(['--ini', iniFile, '--presets', SAMPLE_PRESETS]));
  } finally {
    await close();
  }
});

forEachEngine('keys only the INI file sets survive, and a negative MAX-BET count is shown and saved as its absolute value', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    await reloadWithIni(page, iniBytes({ uMaxBet: -7, nTestPlay: -5, uMaxLine: 3, bResetOO: 0 }));
    assert.equal((await controls(page)).text[1005], 'MAX-BETは7P固定');
    await act(page, ['click', 1005]);
    assert.equal(await box(page), expectedBox(['uMaxBet=7', 'nTestPlay=-5', 'uMaxLine=3', 'bResetOO=0', 'bFixedMB=1']));
    const stored = decodeSjis(await storedIni(page));
    for (const line of ['uMaxBet=7', 'nTestPlay=-5', 'uMaxLine=3', 'bFixedMB=1']) assert.match(stored, new RegExp(`^${line}\r?$`, 'm'));
  } finally {
    await close();
  }
});

test('保存... downloads the bytes reelbo-report -o writes, uncut, under the default name', async () => {
  const { page, context, close } = await freshPage(site);
  const downloads = mkdtempSync(path.join(scratch, 'downloads-'));
  try {
    const cdp = await page.createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, browserContextId: context.id });
    const settings = ['bSlogai=1', 'bScope=0', 'uMax=999'];
    for (const action of [['click', 1001], ['click', 1004], ['type', 1009, '999']]) await act(page, action);
    await act(page, ['click', 1012]);
    const deadline = Date.now() + 10000;
    let names = [];
    while (Date.now() < deadline) {
      names = readdirSync(downloads).filter((n) => !n.endsWith('.crdownload'));
      if (names.length > 0) break;
      await new Promise((r) => setTimeout(r, 100));
    }
    assert.deepEqual(names, ['判別手順.txt']);
    const expectedFile = path.join(scratch, 'expected.txt');
    assert.equal(runReport([...settings, '-o', expectedFile]).status, 0);
    const saved = readFileSync(path.join(downloads, names[0]));
    const expected = readFileSync(expectedFile);
    assert.ok(expected.length > 10000, 'a report above the display limit');
    if (!saved.equals(expected)) assert.equal(decodeSjis(saved), decodeSjis(expected));
    assert.ok(saved.equals(expected), 'the same bytes');
  } finally {
    await close();
  }
});

test('コピー puts the whole report on the clipboard', async () => {
  const { page, context, close } = await freshPage(site);
  try {
    await act(page, ['click', 1001]);
    await act(page, ['click', 1004]);
    await act(page, ['type', 1009, '999']);
    assert.equal(await copied(page, context, site), runReport(['bSlogai=1', 'bScope=0', 'uMax=999']).stdout.toString('utf8'));
  } finally {
    await close();
  }
});

// A preset file above 100 KiB in Shift-JIS: 520 machines LargeNNN機, each after a comment
// line (shorter than a line piece the reader takes), so that a byte lost or moved shows.
const REELBO = Buffer.from('\x83\x8a\x81\x5b\x83\x8b\x96\x56', 'latin1');  // リール坊
const KI = Buffer.from('\x8b\x40', 'latin1');                              // 機
function largePresets() {
  const lines = [];
  for (let i = 0; i < 520; ++i) {
    lines.push(Buffer.from('; '), Buffer.concat(Array(20).fill(REELBO)), Buffer.from(` ${i}\r\n`));
    lines.push(Buffer.from(`Large${String(i).padStart(3, '0')}`), KI,
      Buffer.from(`,${200 + (i % 50)},${85 + (i % 5)},91,95,96,98,${100 + (i % 7)}\r\n`));
  }
  return Buffer.concat(lines);
}

forEachEngine('a chosen preset.dat above 100 KiB is stored and read back byte for byte', async (engine) => {
  const file = path.join(scratch, `large-${engine.name}.dat`);
  const bytes = largePresets();
  assert.ok(bytes.length >= 100 * 1024, `${bytes.length} bytes`);
  writeFileSync(file, bytes);
  const { page, close } = await engine.freshPage();
  try {
    await (await page.$('#preset-file')).uploadFile(file);
    await page.waitForFunction(() => document.querySelector('#ctl-1022 option')?.text.startsWith('Large'), { timeout: 30000 });
    assert.ok((await storedBytes(page, 'preset')).equals(bytes), 'the stored bytes are the file\'s');
    await reload(page);
    const listed = await listEntries(page);
    assert.deepEqual(listed, listedEntries(file));
    assert.ok(listed.some((entry) => entry.startsWith('Large519機')), 'the last machine');
  } finally {
    await close();
  }
});

// Where the data is kept: the state shown is the browser's own answer, and persistent
// storage is asked for at the first tap.
forEachEngine('the page shows where the data is kept and asks to keep it for good', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    const state = () => page.$eval('#storage-state', (e) => e.textContent);
    const persisted = () => page.evaluate(async () => (navigator.storage?.persisted ? navigator.storage.persisted() : null));
    const expected = (p) => `データの保存先: このブラウザ（ホーム画面に未追加・${p === null ? '保存が続くかは不明'
      : p ? '消されない保存' : 'しばらく開かないと消されることがあります'}）`;
    assert.equal(await state(), expected(await persisted()));
    await page.evaluate(() => {
      window.persistAsked = 0;
      const storage = navigator.storage;
      if (!storage?.persist) return;
      const persist = storage.persist.bind(storage);
      storage.persist = () => {
        window.persistAsked += 1;
        return persist();
      };
    });
    await act(page, ['click', 1001]);
    await act(page, ['click', 1002]);
    if (await page.evaluate(() => Boolean(navigator.storage?.persist))) {
      assert.equal(await page.evaluate(() => window.persistAsked), 1, 'asked once');
    }
    if (engine.name !== 'firefox') {  // Firefox waits for the user's answer
      const now = expected(await persisted());
      await page.waitForFunction((text) => document.getElementById('storage-state').textContent === text, { timeout: 30000 }, now);
    }
  } finally {
    await close();
  }
});
