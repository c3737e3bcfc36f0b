// Play records (実戦記録) and the records file that exports and imports everything the
// page keeps (docs/records.md). The file's rules (what is a good file, the canonical
// order, the merge, the bytes written) are the compiled module's (records/): these
// functions hand it texts and take its texts back. useModule gives them the module.
export const FORMAT = 'reelbo-records';
export const VERSION = 2;

let reelbo = null;
export function useModule(module) {
  reelbo = module;
}

const encoder = new TextEncoder();

// Calls the module's function name with texts (or bytes), each put into the module's
// memory as UTF-8 with its length (no stack copy: a file may be megabytes); returns what
// it returns.
function call(name, texts) {
  const kept = [];
  try {
    const args = [];
    for (const text of texts) {
      const bytes = typeof text === 'string' ? encoder.encode(text) : text;
      const at = reelbo._malloc(Math.max(bytes.length, 1));
      if (at === 0) throw new Error('no memory for the records');
      kept.push(at);
      reelbo.HEAPU8.set(bytes, at);
      args.push(at, bytes.length);
    }
    return reelbo['_' + name](...args);
  } finally {
    for (const at of kept) reelbo._free(at);
  }
}

// The text the module's function returns for the texts, or null.
export function callWithTexts(name, ...texts) {
  const out = call(name, texts);
  return out === 0 ? null : reelbo.UTF8ToString(out);
}

// The number of trials of a tally in which the sub-role appeared.
export const tallyHits = (tally) => call('reelbo_tally_hits', [tally]);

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

// The text that tells one copy of a record from another copy of the same id: its JSON
// without the conflict mark. The records the page holds all come out of the module's
// merge, so their members are always in one order.
export const recordText = (r) => JSON.stringify({ ...r, conflict: undefined });

// The records file holds the settings and preset.dat as base64 text (and the page's
// storage of earlier versions held bytes so): bytes to text, null to null.
export function toBase64(bytes) {
  if (bytes === null) return null;
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(binary);
}

// The bytes of base64 text, or null when it is none.
export function fromBase64(text) {
  try {
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  } catch {
    return null;
  }
}

// The page's state as a records file's JSON, for the module.
const stateText = ({ ini = null, presetFile = null, priors = {}, records = [] }) =>
  JSON.stringify({ format: FORMAT, version: VERSION, ini, presetFile, priors, records });

function answer(text) {
  const out = JSON.parse(text);
  if (out.problem !== undefined) throw new Error(out.problem);
  return out;
}

// The records of the lists together in the canonical order: each record once, an older
// state of a record dropped for its longer copy, records that share an id but differ all
// kept and marked conflict. The result does not depend on the order of the lists, nor on
// the marks they carry. Throws when a record is malformed.
export function mergeRecords(...lists) {
  return answer(callWithTexts('reelbo_records_merge', JSON.stringify(lists.flat()))).records;
}

// A prior of the judge panel as the file holds it: the percent of the target setting,
// strictly between 0 and 100, as the player gave it ("25", "12.5").
export const isPercent = (p) => typeof p === 'string' && typedPercent(p) === p;

// A percent as the player types it (half- or full-width digits and point), as the file
// holds it; null when it is no percent strictly between 0 and 100.
export const typedPercent = (text) => callWithTexts('reelbo_typed_percent', text);

// The records file of the page's state: { ini, presetFile } as base64 text or null, the
// judge panel's priors ({ entry: percent }) and the records.
export function exportText(state) {
  const text = callWithTexts('reelbo_records_write', stateText(state));
  if (text.startsWith('{"problem":')) throw new Error(JSON.parse(text).problem);
  return text;
}

const docOf = (file) => ({ ini: file.ini, presetFile: file.presetFile, priors: file.priors, records: file.records });

// Reads a records file's bytes (or text). Returns { doc } with ini, presetFile, priors and
// records, or { problem } saying in Japanese why the file cannot be taken.
export function parseExport(bytes) {
  const out = JSON.parse(callWithTexts('reelbo_records_read', bytes));
  return out.problem !== undefined ? { problem: out.problem } : { doc: docOf(out.file) };
}

// parseExport of a chosen file; one larger than the module reads is refused before its
// bytes are taken.
export async function parseFile(file) {
  if (file.size > reelbo._reelbo_records_max_bytes()) {
    return { problem: JSON.parse(reelbo.UTF8ToString(reelbo._reelbo_records_read(0, -1))).problem };
  }
  return parseExport(new Uint8Array(await file.arrayBuffer()));
}

// The state after importing doc into state: the records merged; each of ini and
// presetFile taken from doc only where state has none, and so each prior of an entry.
// differs names what doc would replace (its settings or preset file differ from the
// state's), for the page to ask.
export function importInto(state, doc) {
  const out = answer(callWithTexts('reelbo_records_import', stateText(state), stateText(doc)));
  return { ...docOf(out.file), differs: out.differs };
}
