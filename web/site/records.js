// Play records (実戦記録) and the records file that exports and imports everything the
// page keeps (docs/records.md). Pure functions over plain objects: no storage, no page.
export const FORMAT = 'reelbo-records';
export const VERSION = 2;
// Version 1 is read as well: its readings were judged "target" or "compared" by the
// page of that time, and keep those verdicts.
const READ_VERSIONS = new Set([1, 2]);

const VERDICTS = new Set(['judge', 'notYet', 'target', 'compared']);
const ID = /^[0-9a-z-]{1,64}$/;
const TIME = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;

// A random identity of 16 base-36 characters.
export function newId() {
  const bytes = new Uint8Array(16);
  crypto.getRandomValues(bytes);
  return Array.from(bytes, (b) => (b % 36).toString(36)).join('');
}

// A new, empty record of the inputs: entry (the preset entry text) or manual values.
export function newRecord({ entry = null, manual = null, method = 'slomaga', now = new Date(), id = newId() }) {
  return {
    id,
    created: now.toISOString(),
    name: '',
    entry,
    manual,
    method,
    variant: null,
    readings: [],
    tally: '',
  };
}

// The record with its members in the file's order and nothing else (no conflict mark).
function canonical(r) {
  return {
    id: r.id,
    created: r.created,
    name: r.name,
    entry: r.entry,
    manual: r.manual === null ? null : { add: r.manual.add, target: r.manual.target, compared: r.manual.compared },
    method: r.method,
    variant: r.variant,
    readings: r.readings.map((x) => ({ play: x.play, display: x.display, verdict: x.verdict })),
    tally: r.tally,
  };
}

// The text that decides whether two records are the same.
export const recordText = (r) => JSON.stringify(canonical(r));

const compare = (a, b) => (a < b ? -1 : a > b ? 1 : 0);

// The records of both lists together: each record kept once, sorted by id and then by
// text; records that share an id but differ are all kept and marked conflict. The
// result does not depend on the order of the lists, nor on the marks they carry.
export function mergeRecords(...lists) {
  const byText = new Map();
  for (const list of lists) for (const r of list) byText.set(recordText(r), canonical(r));
  const records = [...byText.entries()]
    .sort(([ta, a], [tb, b]) => compare(a.id, b.id) || compare(ta, tb))
    .map(([, r]) => r);
  for (let i = 0; i < records.length; ++i) {
    const shared = records[i - 1]?.id === records[i].id || records[i + 1]?.id === records[i].id;
    if (shared) records[i].conflict = true;
  }
  return records;
}

// A prior of the judge panel as the file holds it: the percent of the target setting,
// strictly between 0 and 100, as the player gave it ("25", "12.5").
const PERCENT = /^(\d+(\.\d*)?|\.\d+)$/;
export const isPercent = (p) => typeof p === 'string' && PERCENT.test(p) && Number(p) > 0 && Number(p) < 100;

// The priors of the lists, the first list's for an entry kept, with their entries in
// code-point order, so that a file's bytes do not depend on the order they were kept in.
// (Own properties throughout: an entry may be called "__proto__".)
function sortedPriors(...lists) {
  const kept = new Map();
  for (const priors of lists) {
    for (const [entry, p] of Object.entries(priors)) if (!kept.has(entry)) kept.set(entry, p);
  }
  return Object.fromEntries([...kept.entries()].sort(([a], [b]) => compare(a, b)));
}

// The records file of the page's state: { ini, presetFile } as base64 text or null, the
// judge panel's priors ({ entry: percent }) and the records.
export function exportText({ ini = null, presetFile = null, priors = {}, records = [] }) {
  const doc = {
    format: FORMAT,
    version: VERSION,
    ini,
    presetFile,
    priors: sortedPriors(priors),
    records: mergeRecords(records).map((r) => (r.conflict ? { ...canonical(r), conflict: true } : canonical(r))),
  };
  return JSON.stringify(doc, null, 2) + '\n';
}

function isCount(n) {
  return Number.isSafeInteger(n) && n >= 0;
}

// What is wrong with a record read from a file, or null.
function recordProblem(r) {
  if (r === null || typeof r !== 'object' || Array.isArray(r)) return 'not an object';
  if (typeof r.id !== 'string' || !ID.test(r.id)) return 'no valid id';
  if (typeof r.created !== 'string' || !TIME.test(r.created)) return 'no valid created time';
  if (typeof r.name !== 'string') return 'no name';
  if (r.entry !== null && typeof r.entry !== 'string') return 'no entry';
  if (r.manual !== null) {
    if (typeof r.manual !== 'object' || !['add', 'target', 'compared'].every((k) => isCount(r.manual[k]))) {
      return 'no valid manual values';
    }
  }
  if (r.method !== 'slomaga' && r.method !== 'slogai') return 'no valid method';
  if (r.variant !== null && r.variant !== 'drop' && r.variant !== 'keep') return 'no valid variant';
  if (!Array.isArray(r.readings)) return 'no readings';
  for (const x of r.readings) {
    if (x === null || typeof x !== 'object' || !isCount(x.play) || !isCount(x.display) || !VERDICTS.has(x.verdict)) {
      return 'a malformed reading';
    }
  }
  if (typeof r.tally !== 'string' || !/^[01]*$/.test(r.tally)) return 'no valid tally';
  return null;
}

// Reads a records file's text. Returns { doc } with ini, presetFile and records, or
// { problem } saying in Japanese why the file cannot be taken.
export function parseExport(text) {
  let doc;
  try {
    doc = JSON.parse(text);
  } catch {
    return { problem: '記録ファイルとして読めません（JSONではありません）。' };
  }
  if (doc === null || typeof doc !== 'object' || doc.format !== FORMAT) {
    return { problem: 'リール坊の記録ファイルではありません。' };
  }
  if (!READ_VERSIONS.has(doc.version)) {
    return { problem: `この記録ファイルの形式（版${doc.version}）には対応していません。` };
  }
  for (const name of ['ini', 'presetFile']) {
    if (doc[name] !== null && (typeof doc[name] !== 'string' || !/^[A-Za-z0-9+/]*={0,2}$/.test(doc[name]))) {
      return { problem: '記録ファイルが壊れています（設定）。' };
    }
  }
  // Files of version 1 hold no priors.
  const priors = doc.priors ?? {};
  if (priors === null || typeof priors !== 'object' || Array.isArray(priors) ||
      !Object.entries(priors).every(([entry, p]) => entry !== '' && isPercent(p))) {
    return { problem: '記録ファイルが壊れています（事前確率）。' };
  }
  if (!Array.isArray(doc.records)) return { problem: '記録ファイルが壊れています（記録）。' };
  for (const [i, r] of doc.records.entries()) {
    if (recordProblem(r) !== null) return { problem: `記録ファイルが壊れています（${i + 1}件目の記録）。` };
  }
  return { doc: { ini: doc.ini, presetFile: doc.presetFile, priors: sortedPriors(priors), records: doc.records.map(canonical) } };
}

// The state after importing doc into state: the records merged; each of ini and
// presetFile taken from doc only where state has none, and so each prior of an entry.
// differs names what doc would replace (its settings or preset file differ from the
// state's), for the page to ask.
export function importInto(state, doc) {
  const next = {
    ini: state.ini ?? doc.ini,
    presetFile: state.presetFile ?? doc.presetFile,
    priors: sortedPriors(state.priors ?? {}, doc.priors ?? {}),
  };
  const differs = ['ini', 'presetFile'].filter((k) => state[k] !== null && doc[k] !== null && state[k] !== doc[k]);
  return { ...next, records: mergeRecords(state.records, doc.records), differs };
}
