// The browser's storage of the page, and the one owner of its keys. Everything is kept in
// IndexedDB (database "reelbo", object store "kv"), every write a transaction of strict
// durability: a value counts as kept once its transaction has completed (on disk), never
// before. open() reads everything once while the page starts; from then on reads are
// synchronous, from the page's copy, and a save goes into the copy at once and into the
// database behind it.
//
// The keys, their values and their functions:
//   ini          the INI file of the settings, its bytes (Shift-JIS)   settings(), saveSettings(bytes)
//   preset       the chosen preset.dat, its bytes                       presetFile(), savePresetFile(bytes | null)
//   records      the play records (journal.js): an array of records     records(), saveRecords(list)
//   prior.ENTRY  the judge panel's prior of an entry: its percent as    prior(entry), priors(), savePrior(entry, percent, typed)
//                given ("12.5"), after a "t" when it was typed
//   run          the open run of 実戦モード (runner.js): its inputs,     run(), saveRun(value | null)
//                the record's id, the variant and the play reached in each
//
// Every save returns a promise of true once the value is kept, false when the browser
// refused the write (storage full, or none at all). A refused value stays in the page's
// copy and goes with the next write, or a few seconds later, until it is kept; nothing
// kept before is touched by a refused write. onState(f) calls f({ pending, failed })
// whenever that changes: pending, something not kept yet; failed, the last write refused.
// What is not kept yet when the page is hidden or left is also put in localStorage
// ("reelbo.unkept") and taken from there at the next start (see spill()); every
// transaction puts its page's mark under "stamp" for that.
//
// Earlier versions of the page kept their data in localStorage ("reelbo." + key, bytes as
// base64, the records as JSON, an entry's tally under "tally.ENTRY"). It is moved over
// once, the tallies as records of their own; the localStorage keys are removed only after
// the transaction holding their data has completed.
import { fromBase64, newRecord, toBase64 } from './records.js';

const DB_NAME = 'reelbo';
const DB_VERSION = 1;
const STORE = 'kv';
const MOVED = 'moved';          // set once the data of localStorage is held here
const LEGACY = 'reelbo.';
const SPILL = LEGACY + 'unkept';  // what was not kept when the page was left (below)
const STAMP = 'stamp';          // { page, seq }: which page's transaction wrote last
const PAGE = Math.random().toString(36).slice(2);
const OPEN_MS = 5000;           // a database that does not open by then is done without
const RETRY_MS = 5000;

let db = null;
const values = new Map();       // key → value; undefined: removed
const versions = new Map();     // key → version of the value in values
const sent = new Map();         // key → version handed to a transaction underway or done
const written = new Map();      // key → version the database holds
let version = 0;
let legacyKeys = [];            // localStorage keys moved over, removed once MOVED is kept
let spilled = [];               // [key, version] of the values in SPILL
let leaving = false;            // the page is hidden or being left
let seq = 0;
let stamp = null;               // the stamp the database holds, as far as this page knows
let failed = false;
let retry = 0;
const listeners = [];
let shownState = '';

const behind = (key, held) => (versions.get(key) ?? -1) > (held.get(key) ?? -1);
const unkept = () => [...versions.keys()].filter((k) => behind(k, written));

export function state() {
  return { pending: unkept().length > 0, failed };
}

export function onState(f) {
  listeners.push(f);
}

function notify() {
  const now = state();
  const text = `${now.pending}/${now.failed}`;
  if (text === shownState) return;
  shownState = text;
  for (const f of listeners) f(now);
}

function request(r) {
  return new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
}

// The database, or a failure when it cannot be opened (or not within OPEN_MS; opened
// later after all, it is closed at once).
function openDatabase() {
  return new Promise((resolve, reject) => {
    let late = false;
    const timer = setTimeout(() => {
      late = true;
      reject(new Error('IndexedDB did not open'));
    }, OPEN_MS);
    const opening = indexedDB.open(DB_NAME, DB_VERSION);
    opening.onupgradeneeded = () => {
      if (!opening.result.objectStoreNames.contains(STORE)) opening.result.createObjectStore(STORE);
    };
    opening.onsuccess = () => {
      clearTimeout(timer);
      if (late) opening.result.close();
      else resolve(opening.result);
    };
    opening.onerror = () => {
      clearTimeout(timer);
      reject(opening.error);
    };
  });
}

// Reads everything the page keeps. Never fails: without a database the page works on
// what localStorage still holds, and every save is refused (and said so).
export async function open() {
  let opened = null;
  try {
    opened = await openDatabase();
    const tx = opened.transaction(STORE, 'readonly');
    const store = tx.objectStore(STORE);
    const [keys, stored] = await Promise.all([request(store.getAllKeys()), request(store.getAll())]);
    keys.forEach((k, i) => {
      values.set(k, stored[i]);
      for (const held of [versions, sent, written]) held.set(k, 0);
    });
    db = opened;
    // A newer page wants to change the database: this one lets it and keeps no more.
    db.onversionchange = () => {
      db.close();
      db = null;
    };
  } catch {
    if (db === null) opened?.close();
    db = null;
  }
  stamp = values.get(STAMP) ?? null;
  if (!values.has(MOVED)) moveLegacy();
  takeSpill();
  if (unkept().length > 0) write();
  addEventListener('pagehide', () => {
    leaving = true;
    spill();
  });
  addEventListener('pageshow', () => {
    leaving = false;
  });
  document.addEventListener('visibilitychange', () => {
    leaving = document.visibilityState === 'hidden';
    if (leaving) spill();
  });
}

// A browser may drop a transaction begun while its page is being left (WebKit does, at a
// reload). So what is not kept yet when the page is hidden or left, and what is saved
// after that, goes to localStorage as well (synchronous, kept across a reload though not
// on disk at once), and the next start takes it and writes it here; it is removed once
// every value in it has been kept.
function spill() {
  const keys = unkept();
  if (keys.length === 0) return;
  const out = {};
  for (const k of keys) {
    const value = values.get(k);
    out[k] = value instanceof Uint8Array ? { bytes: toBase64(value) } : value === undefined ? { removed: true } : { value };
  }
  try {
    localStorage.setItem(SPILL, JSON.stringify({ page: PAGE, base: stamp, values: out }));
    spilled = keys.map((k) => [k, versions.get(k)]);
  } catch {
    // no room there either: the refused write has been told
  }
}

function takeSpill() {
  let out;
  try {
    const text = localStorage.getItem(SPILL);
    if (text === null) return;
    out = JSON.parse(text);
  } catch {
    return;
  }
  // Taken only when the database holds what this page's last write left there, or this
  // page's later writes: a write of another page since then is newer, and stands.
  const held = values.get(STAMP) ?? null;
  const same = (a, b) => a?.page === b?.page && a?.seq === b?.seq;
  if (out === null || typeof out !== 'object' || typeof out.values !== 'object' || out.values === null ||
      !(same(held, out.base ?? null) || (held !== null && held.page === out.page))) {
    try {
      localStorage.removeItem(SPILL);
    } catch {
      // gone already
    }
    return;
  }
  spilled = [];
  for (const [k, e] of Object.entries(out.values)) {
    const value = e?.bytes !== undefined ? fromBase64(e.bytes) : e?.removed ? undefined : e?.value;
    if (value === null) continue;
    spilled.push([k, set(k, value)]);
  }
}

function moveLegacy() {
  const found = [];   // the keys whose data is moved
  const moved = [];
  try {
    const keys = [];
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (key?.startsWith(LEGACY)) keys.push(key);
    }
    let moving = [];
    for (const key of keys) {
      const name = key.slice(LEGACY.length);
      const text = localStorage.getItem(key) ?? '';
      let taken = true;
      if (name === 'ini' || name === 'preset') {
        const bytes = fromBase64(text);
        if (bytes !== null) moved.push([name, bytes]);
        else taken = false;
      } else if (name === 'records') {
        try {
          const list = JSON.parse(text);
          if (Array.isArray(list)) moving = list.concat(moving);
          else taken = false;
        } catch {
          taken = false;
        }
      } else if (name.startsWith('prior.')) {
        moved.push([name, text]);
      } else if (name.startsWith('tally.') && /^[01]+$/.test(text)) {
        moving.push({ ...newRecord({ entry: name.slice('tally.'.length) }), tally: text });
      } else {
        taken = false;
      }
      // What cannot be read is left where it is.
      if (taken) found.push(key);
    }
    if (moving.length > 0) moved.push(['records', [...records(), ...moving]]);
  } catch {
    return;  // no localStorage
  }
  if (found.length === 0) return;
  for (const [key, value] of moved) if (key === 'records' || !values.has(key)) set(key, value);
  set(MOVED, true);
  legacyKeys = found;
}

function set(key, value) {
  values.set(key, value);
  const v = ++version;
  versions.set(key, v);
  return v;
}

// A transaction for everything not yet handed to one, begun at once: a save made while the
// page is being left (pagehide) is in the database's hands before the page is gone.
function write() {
  const batch = [...versions.keys()].filter((k) => behind(k, sent)).map((k) => [k, versions.get(k)]);
  if (batch.length === 0) return Promise.resolve(true);
  for (const [k, v] of batch) sent.set(k, v);
  return new Promise((resolve) => {
    let tx = null;
    try {
      if (db === null) throw new Error('no database');
      tx = db.transaction(STORE, 'readwrite', { durability: 'strict' });
      const store = tx.objectStore(STORE);
      for (const [k] of batch) {
        const value = values.get(k);
        if (value === undefined) store.delete(k);
        else store.put(value, k);
      }
      const mine = { page: PAGE, seq: ++seq };
      store.put(mine, STAMP);
      tx.oncomplete = () => {
        stamp = mine;
        resolve(finished(batch, true));
      };
      tx.onabort = () => resolve(finished(batch, false));
      tx.commit?.();
    } catch {
      try {
        tx?.abort();
      } catch {
        // not begun
      }
      resolve(finished(batch, false));
    }
  });
}

function finished(batch, kept) {
  if (kept) {
    for (const [k, v] of batch) if ((written.get(k) ?? -1) < v) written.set(k, v);
    failed = false;
    if (legacyKeys.length > 0 && !behind(MOVED, written)) {
      for (const key of legacyKeys) {
        try {
          localStorage.removeItem(key);
        } catch {
          // gone already
        }
      }
      legacyKeys = [];
    }
    if (spilled.length > 0 && spilled.every(([k, v]) => (written.get(k) ?? -1) >= v)) {
      spilled = [];
      try {
        localStorage.removeItem(SPILL);
      } catch {
        // gone already
      }
    }
  } else {
    // To be written again: by the next save, or by the retry.
    for (const [k, v] of batch) if (sent.get(k) === v) sent.set(k, written.get(k) ?? -1);
    failed = true;
    clearTimeout(retry);
    if (db !== null) retry = setTimeout(() => unkept().length > 0 && write(), RETRY_MS);
  }
  notify();
  return kept;
}

function save(key, value) {
  const v = set(key, value);
  notify();
  const kept = write().then(() => (written.get(key) ?? -1) >= v);
  if (leaving) spill();
  return kept;
}

function bytesOf(key) {
  const value = values.get(key);
  return value instanceof Uint8Array ? value : null;
}

export const settings = () => bytesOf('ini');
export const saveSettings = (bytes) => save('ini', new Uint8Array(bytes));
export const presetFile = () => bytesOf('preset');
export const savePresetFile = (bytes) => save('preset', bytes === null ? undefined : new Uint8Array(bytes));

export function records() {
  const value = values.get('records');
  return Array.isArray(value) ? value : [];
}
export const saveRecords = (list) => save('records', list);

// An entry's prior: { percent, typed }, or null when none is kept.
export function prior(entry) {
  const stored = values.get('prior.' + entry);
  if (typeof stored !== 'string') return null;
  const typed = stored.startsWith('t');
  return { percent: typed ? stored.slice(1) : stored, typed };
}
// Every entry's prior: { entry: percent }.
export function priors() {
  const out = [];
  for (const key of values.keys()) {
    if (!key.startsWith('prior.')) continue;
    const entry = key.slice('prior.'.length);
    const p = prior(entry);
    if (p !== null) out.push([entry, p.percent]);
  }
  return Object.fromEntries(out);
}
export const savePrior = (entry, percent, typed) => save('prior.' + entry, (typed ? 't' : '') + percent);

export function run() {
  const value = values.get('run');
  return value && typeof value === 'object' ? value : null;
}
export const saveRun = (value) => save('run', value ?? undefined);

// Where the data is kept, shown in element: this browser's storage, whether the page runs
// as an app from the home screen and whether the browser keeps the storage for good
// (Safari may clear a site's storage after seven days without a visit). Persistence is
// asked for at the user's first action on the page: Firefox asks the user then, Chromium
// and Safari decide by themselves.
export function showPersistence(element) {
  const installed = matchMedia('(display-mode: standalone)').matches || navigator.standalone === true;
  async function update() {
    let persisted = null;
    try {
      persisted = navigator.storage?.persisted ? await navigator.storage.persisted() : null;
    } catch {
      // no answer: shown as unknown
    }
    element.dataset.installed = installed ? '1' : '0';
    element.dataset.persisted = persisted === null ? '' : persisted ? '1' : '0';
    const kept = persisted === null ? '保存が続くかは不明'
      : persisted ? '消されない保存' : 'しばらく開かないと消されることがあります';
    element.textContent = `データの保存先: このブラウザ（${installed ? 'ホーム画面のアプリ' : 'ホーム画面に未追加'}・${kept}）`;
  }
  let asked = false;
  async function ask() {
    if (asked) return;
    asked = true;
    try {
      if (navigator.storage?.persist && !(await navigator.storage.persisted())) await navigator.storage.persist();
    } catch {
      // refused or not offered: the state shown says so
    }
    await update();
  }
  const once = { once: true, capture: true };
  document.addEventListener('pointerdown', ask, once);
  document.addEventListener('keydown', ask, once);
  return update();
}
