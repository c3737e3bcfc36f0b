// The records file: its bytes, export -> import -> export, merges of two devices, and
// damaged or foreign files. Plain Node: the module touches neither page nor storage.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { exportText, importInto, mergeRecords, newRecord, parseExport } from '../site/records.js';

const at = (iso) => new Date(iso);
function record(id, fields = {}) {
  return { ...newRecord({ entry: 'サンプル機A設定6', id, now: at('2026-12-20T10:00:00.000Z') }), ...fields };
}

test('a records file is the documented JSON, byte for byte', () => {
  const r = record('a1', {
    name: '123番台',
    variant: 'drop',
    readings: [{ play: 24, display: 30, verdict: 'judge' }],
    tally: '0110',
  });
  const priors = { 'サンプル機A設定6': '10', 'サンプル機A設定5': '12.5' };
  const text = exportText({ ini: 'W10NCg==', presetFile: null, priors, records: [r] });
  assert.equal(
    text,
    [
      '{',
      '  "format": "reelbo-records",',
      '  "version": 2,',
      '  "ini": "W10NCg==",',
      '  "presetFile": null,',
      '  "priors": {',
      '    "サンプル機A設定5": "12.5",',
      '    "サンプル機A設定6": "10"',
      '  },',
      '  "records": [',
      '    {',
      '      "id": "a1",',
      '      "created": "2026-12-20T10:00:00.000Z",',
      '      "name": "123番台",',
      '      "entry": "サンプル機A設定6",',
      '      "manual": null,',
      '      "method": "slomaga",',
      '      "variant": "drop",',
      '      "readings": [',
      '        {',
      '          "play": 24,',
      '          "display": 30,',
      '          "verdict": "judge"',
      '        }',
      '      ],',
      '      "tally": "0110"',
      '    }',
      '  ]',
      '}',
      '',
    ].join('\n'),
  );
});

// Device A and device B share one record, changed one record each since (the same id
// with different tallies), and made one each of their own.
const shared = record('s0', { tally: '01' });
const deviceA = [record('m9', { tally: '1' }), shared, record('c5', { tally: '011' })];
const deviceB = [shared, record('c5', { tally: '0111' }), record('b2', { entry: null, manual: { add: 256, target: 100, compared: 97 } })];

test('two devices merge to the same records in either order, conflicts kept and marked', () => {
  const fileA = exportText({ ini: null, presetFile: null, records: deviceA });
  const fileB = exportText({ ini: null, presetFile: null, records: deviceB });
  const empty = { ini: null, presetFile: null, records: [] };
  const ab = importInto(importInto(empty, parseExport(fileA).doc), parseExport(fileB).doc);
  const ba = importInto(importInto(empty, parseExport(fileB).doc), parseExport(fileA).doc);
  assert.equal(exportText(ab), exportText(ba));
  assert.deepEqual(
    ab.records.map((r) => [r.id, r.tally, r.conflict === true]),
    [
      ['b2', '', false],
      ['c5', '011', true],
      ['c5', '0111', true],
      ['m9', '1', false],
      ['s0', '01', false],
    ],
  );
  // Export -> import -> export: the same bytes, also with the conflicts in the file;
  // importing a file into the page it came from changes nothing.
  const file = exportText(ab);
  const again = importInto(empty, parseExport(file).doc);
  assert.equal(exportText(again), file);
  assert.equal(exportText(importInto(again, parseExport(file).doc)), file);
});

test('deleting one of two conflicting records ends the conflict', () => {
  const merged = mergeRecords(deviceA, deviceB).filter((r) => !(r.id === 'c5' && r.tally === '011'));
  assert.equal(mergeRecords(merged).find((r) => r.id === 'c5').conflict, undefined);
});

test('an import takes the settings only where the page has none, and says what differs', () => {
  const doc = parseExport(exportText({ ini: 'AAAA', presetFile: 'BBBB', records: [] })).doc;
  const none = importInto({ ini: null, presetFile: null, records: [] }, doc);
  assert.deepEqual([none.ini, none.presetFile, none.differs], ['AAAA', 'BBBB', []]);
  const own = importInto({ ini: 'CCCC', presetFile: 'BBBB', records: [] }, doc);
  assert.deepEqual([own.ini, own.presetFile, own.differs], ['CCCC', 'BBBB', ['ini']]);
});

test('an import takes the prior of an entry only where the page has none', () => {
  const doc = parseExport(exportText({ priors: { A: '10', B: '25' }, records: [] })).doc;
  const next = importInto({ ini: null, presetFile: null, priors: { B: '33.3', C: '50' }, records: [] }, doc);
  assert.deepEqual(next.priors, { A: '10', B: '33.3', C: '50' });
  // Any entry text is an entry, also one that names a property of every object.
  const odd = parseExport('{"format": "reelbo-records", "version": 2, "ini": null, "presetFile": null, ' +
    '"priors": {"__proto__": "10"}, "records": []}').doc;
  assert.deepEqual(Object.entries(importInto({ ini: null, presetFile: null, priors: {}, records: [] }, odd).priors), [['__proto__', '10']]);
  assert.match(exportText(odd), /"__proto__": "10"/);
});

test('a file of version 1 is read, its readings with the verdicts of that time', () => {
  const old = { play: 24, display: 30, verdict: 'target' };
  const v1 = JSON.parse(exportText({ records: [record('a1', { readings: [old, { play: 25, display: 29, verdict: 'compared' }] })] }));
  v1.version = 1;
  delete v1.priors;
  const { doc } = parseExport(JSON.stringify(v1));
  assert.deepEqual(doc.records[0].readings.map((x) => x.verdict), ['target', 'compared']);
  // Written again, the file is of this version and keeps the readings as they were.
  assert.deepEqual(JSON.parse(exportText(doc)).records, v1.records);
  assert.equal(JSON.parse(exportText(doc)).version, 2);
});

test('damaged and foreign files are refused with a reason', () => {
  const good = JSON.parse(exportText({ records: [record('a1')] }));
  const cases = [
    ['not JSON', '{"format": "reelbo-records", "version": 1, "records": [', 'JSONではありません'],
    ['foreign', JSON.stringify({ format: 'other', version: 1, records: [] }), 'リール坊の記録ファイルではありません'],
    ['newer version', JSON.stringify({ ...good, version: 3 }), '版3'],
    ['no records', JSON.stringify({ ...good, records: {} }), '（記録）'],
    ['bad tally', JSON.stringify({ ...good, records: [{ ...good.records[0], tally: '01x' }] }), '1件目'],
    ['bad id', JSON.stringify({ ...good, records: [{ ...good.records[0], id: 'A B' }] }), '1件目'],
    ['bad verdict', JSON.stringify({ ...good, records: [{ ...good.records[0], readings: [{ play: 1, display: 3, verdict: 'x' }] }] }), '1件目'],
    ['bad ini', JSON.stringify({ ...good, ini: 'not base64!' }), '（設定）'],
    ['prior of 100 %', JSON.stringify({ ...good, priors: { A: '100' } }), '（事前確率）'],
    ['prior of a number', JSON.stringify({ ...good, priors: { A: 10 } }), '（事前確率）'],
  ];
  for (const [name, text, reason] of cases) {
    const result = parseExport(text);
    assert.equal(result.doc, undefined, name);
    assert.match(result.problem, new RegExp(reason), name);
  }
});
