// The records file in the page: the table of good and bad files every reader walks, the
// bytes of an export, merges of two devices, and an older backup imported after more
// marks, as a player imports it.
import assert from 'node:assert/strict';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { PHONE, act, forEachEngine, useSite } from './support.mjs';

useSite();

const TABLE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'tests', 'data', 'records');

function tableFiles(kind) {
  return readdirSync(path.join(TABLE, kind)).filter((f) => f.endsWith('.json')).sort()
    .map((name) => ({ name, base64: readFileSync(path.join(TABLE, kind, name)).toString('base64') }));
}

// Bad file -> a part of what the page says of it.
const SAYS = new Map(readFileSync(path.join(TABLE, 'bad', 'expected.txt'), 'utf8').split('\n')
  .filter((line) => line !== '' && !line.startsWith('#')).map((line) => line.split('\t')).map(([f, , ja]) => [f, ja]));

forEachEngine('the table of good and bad records files: each good one read and written again, each bad one refused with its reason', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    const results = await page.evaluate(async (good, bad) => {
      const m = await import('./records.js');
      const bytes = (b64) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const out = [];
      for (const { name, base64 } of good) {
        const parsed = m.parseExport(bytes(base64));
        if (!parsed.doc) {
          out.push({ name, problem: parsed.problem });
          continue;
        }
        const written = m.exportText(parsed.doc);
        const again = m.exportText(m.parseExport(written).doc);
        out.push({ name, written, stable: again === written, text: new TextDecoder().decode(bytes(base64)) });
      }
      for (const { name, base64 } of bad) out.push({ name, bad: true, ...m.parseExport(bytes(base64)) });
      return out;
    }, tableFiles('good'), tableFiles('bad'));
    for (const r of results) {
      if (r.bad) {
        assert.equal(r.doc, undefined, r.name);
        assert.ok(r.problem.includes(SAYS.get(r.name)), `${r.name}: ${r.problem}`);
        continue;
      }
      assert.equal(r.problem, undefined, r.name);
      assert.ok(r.stable, r.name);
      if (r.name.startsWith('canonical-')) assert.equal(r.written, r.text, r.name);
    }
    assert.equal(results.filter((r) => r.bad).length, SAYS.size);
  } finally {
    await close();
  }
});

forEachEngine('an export is the documented bytes; two devices merge alike in either order, conflicts kept', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    const got = await page.evaluate(async () => {
      const m = await import('./records.js');
      const record = (id, fields = {}) => ({
        ...m.newRecord({ entry: 'サンプル機A設定6', id, now: new Date('2026-12-20T10:00:00.000Z') }), ...fields,
      });
      const one = m.exportText({
        ini: 'W10NCg==', presetFile: null, priors: { 'サンプル機A設定6': '10', 'サンプル機A設定5': '12.5' },
        records: [record('a1', { name: '123番台', variant: 'drop', readings: [{ play: 24, display: 30, verdict: 'judge' }], tally: '0110' })],
      });
      // Device A and B share one record, changed one record each since (the same id with
      // tallies that went apart), and made one each of their own.
      const shared = record('s0', { tally: '01' });
      const deviceA = [record('m9', { tally: '1' }), shared, record('c5', { tally: '010' })];
      const deviceB = [shared, record('c5', { tally: '011' }), record('b2', { entry: null, manual: { add: 256, target: 100, compared: 97 } })];
      const empty = { ini: null, presetFile: null, priors: {}, records: [] };
      const fileA = m.exportText({ records: deviceA });
      const fileB = m.exportText({ records: deviceB });
      const ab = m.importInto(m.importInto(empty, m.parseExport(fileA).doc), m.parseExport(fileB).doc);
      const ba = m.importInto(m.importInto(empty, m.parseExport(fileB).doc), m.parseExport(fileA).doc);
      const file = m.exportText(ab);
      const again = m.importInto(empty, m.parseExport(file).doc);
      const own = m.importInto({ ini: 'CCCC', presetFile: null, priors: { B: '33.3' }, records: [] },
        m.parseExport(m.exportText({ ini: 'AAAA', presetFile: 'BBBB', priors: { A: '10', B: '25' } })).doc);
      return {
        one,
        same: m.exportText(ba) === file,
        merged: ab.records.map((r) => [r.id, r.tally, r.conflict === true]),
        stable: m.exportText(again) === file && m.exportText(m.importInto(again, m.parseExport(file).doc)) === file,
        own: [own.ini, own.presetFile, own.differs, own.priors],
        percents: ['25', '12.5', '１２．５', ' 50 ', '0', '100', 'x', ''].map((t) => m.typedPercent(t)),
        // Any entry text is an entry, also one that names a property of every object.
        proto: (() => {
          const odd = m.parseExport('{"format": "reelbo-records", "version": 2, "ini": null, "presetFile": null, ' +
            '"priors": {"__proto__": "10"}, "records": []}').doc;
          return [Object.entries(m.importInto(empty, odd).priors), /"__proto__": "10"/.test(m.exportText(odd))];
        })(),
        // A file of version 1 keeps the verdicts of its time, written again as this version.
        version1: (() => {
          const v1 = JSON.parse(m.exportText({ records: [record('a1', { readings: [{ play: 24, display: 30, verdict: 'target' }, { play: 25, display: 29, verdict: 'compared' }] })] }));
          v1.version = 1;
          delete v1.priors;
          const again = JSON.parse(m.exportText(m.parseExport(JSON.stringify(v1)).doc));
          return [again.version, again.records[0].readings.map((x) => x.verdict)];
        })(),
      };
    });
    assert.equal(got.one, readFileSync(path.join(TABLE, 'good', 'canonical-example.json'), 'utf8'));
    assert.ok(got.same);
    assert.deepEqual(got.merged, [['b2', '', false], ['c5', '010', true], ['c5', '011', true], ['m9', '1', false], ['s0', '01', false]]);
    assert.ok(got.stable);
    assert.deepEqual(got.own, ['CCCC', 'BBBB', ['ini'], { A: '10', B: '33.3' }]);
    assert.deepEqual(got.percents, ['25', '12.5', '12.5', '50', null, null, null, null]);
    assert.deepEqual(got.proto, [[['__proto__', '10']], true]);
    assert.deepEqual(got.version1, [2, ['target', 'compared']]);
  } finally {
    await close();
  }
});

// The player exports a backup, marks twice more, and imports the backup: the record is
// not forked (no conflict), the panel shows the newer tally and the next mark goes there.
// A copy changed elsewhere is a conflict, and the panel follows the copy holding more.
forEachEngine('an older backup imported after more marks keeps the newer copy, and the marks follow it', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  const dir = mkdtempSync(path.join(tmpdir(), 'reelbo-records-'));
  try {
    await act(page, ['click', 1021]);
    await act(page, ['pick', 'サンプル機A設定6']);
    await page.tap('#tally-hit');
    await page.tap('#tally-miss');
    const exported = () => page.evaluate(async () => {
      let made = null;
      const original = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        made = blob;
        return original.call(URL, blob);
      };
      document.getElementById('records-export').click();
      URL.createObjectURL = original;
      return made.text();
    });
    // An import has been taken when the list is drawn again.
    const importFile = async () => {
      await page.evaluate(() => {
        for (const li of document.querySelectorAll('#record-list li')) li.drawnBefore = true;
      });
      await (await page.$('#records-import')).uploadFile(file);
      await page.waitForFunction(() => [...document.querySelectorAll('#record-list li')].some((li) => !li.drawnBefore));
    };
    const file = path.join(dir, 'backup.json');
    writeFileSync(file, await exported());
    await page.tap('#tally-hit');
    await page.tap('#tally-hit');
    await importFile();
    const listed = () => page.evaluate(() => ({
      records: [...document.querySelectorAll('#record-list .record')].map((li) => [li.dataset.conflict ?? null,
        li.querySelector('.record-meta').textContent.replace(/^.*　集計 /, '')]),
      count: document.getElementById('judge-count').textContent,
    }));
    assert.deepEqual(await listed(), { records: [[null, '4回中 3回出現']], count: '4回中 3回出現（75.0%）' });
    await page.tap('#tally-miss');
    assert.deepEqual(await listed(), { records: [[null, '5回中 3回出現']], count: '5回中 3回出現（60.0%）' });

    // A copy that went another way (7 marks on another device) is a real conflict: both are
    // kept and marked, and the panel and the next mark follow the copy that holds more.
    const other = JSON.parse(await exported());
    other.records[0].tally = '1100000';
    writeFileSync(file, JSON.stringify(other));
    await importFile();
    const marked = '　※別の端末の記録と食い違い';
    const both = await listed();
    both.records.sort();
    assert.deepEqual(both, {
      records: [['1', '5回中 3回出現' + marked], ['1', '7回中 2回出現' + marked]],
      count: '7回中 2回出現（28.6%）',
    });
    await page.tap('#tally-hit');
    assert.deepEqual((await listed()).count, '8回中 3回出現（37.5%）');
  } finally {
    rmSync(dir, { recursive: true, force: true });
    await close();
  }
});

forEachEngine('a records file beyond 64 MiB is refused with a message, nothing changed', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  const dir = mkdtempSync(path.join(tmpdir(), 'reelbo-records-'));
  try {
    const file = path.join(dir, 'large.json');
    const good = readFileSync(path.join(TABLE, 'good', 'canonical-example.json'));
    writeFileSync(file, Buffer.concat([good, Buffer.alloc((64 << 20) + 1 - good.length, 0x20)]));
    await (await page.$('#records-import')).uploadFile(file);
    await page.waitForFunction(() => document.querySelectorAll('.error').length > 0);
    assert.deepEqual(await page.$$eval('.error p', (ps) => ps.map((p) => p.textContent)), ['記録ファイルが大きすぎます（64MiBまで）。']);
    assert.equal(await page.$$eval('#record-list .record', (rs) => rs.length), 0);
  } finally {
    rmSync(dir, { recursive: true, force: true });
    await close();
  }
}, { engines: ['chromium'] });
