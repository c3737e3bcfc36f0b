// The play records the page keeps (実戦記録): in the browser's storage after every change,
// in the records file's canonical form (records.js). The current record of an input (a
// preset entry, or manual values) is its newest one; marks and readings go there.
import * as storage from './storage.js';
import { mergeRecords, newRecord } from './records.js';

const KEY = 'records';

function sameInputs(r, inputs) {
  if (inputs.entry !== null) return r.entry === inputs.entry;
  return r.entry === null && r.manual !== null && inputs.manual !== null &&
    r.manual.add === inputs.manual.add && r.manual.target === inputs.manual.target &&
    r.manual.compared === inputs.manual.compared;
}

export function createJournal() {
  let records = [];
  const text = storage.loadText(KEY);
  if (text !== null) {
    try {
      records = mergeRecords(JSON.parse(text));
    } catch {
      records = [];
    }
  }
  // Tallies kept per entry before there were records become records of their own.
  for (const key of storage.keys('tally.')) {
    const marks = storage.loadText(key) ?? '';
    if (/^[01]+$/.test(marks)) {
      records.push({ ...newRecord({ entry: key.slice('tally.'.length) }), tally: marks });
    }
  }
  let asked = false;
  const listeners = [];

  function persist() {
    records = mergeRecords(records);
    // The old tallies go only once the records that took them are stored.
    if (!storage.saveText(KEY, JSON.stringify(records))) return notify();
    for (const key of storage.keys('tally.')) storage.remove(key);
    if (!asked && records.length > 0) {
      asked = true;
      navigator.storage?.persist?.().catch(() => {});
    }
    notify();
  }
  function notify() {
    for (const f of listeners) f();
  }
  if (records.length > 0) persist();

  // The newest record of the inputs, or null. Of copies of one record in conflict (one
  // time of making), the one that holds more marks and readings.
  function current(inputs) {
    let best = null;
    const held = (r) => r.tally.length + r.readings.length;
    for (const r of records) {
      if (!sameInputs(r, inputs)) continue;
      if (best === null || r.created > best.created || (r.created === best.created && held(r) > held(best))) best = r;
    }
    return best;
  }

  // The current record of the inputs, made when there is none.
  function currentOrNew(inputs) {
    let r = current(inputs);
    if (r === null) {
      r = newRecord(inputs);
      records.push(r);
    }
    return r;
  }

  return {
    all: () => records,
    current,
    onChange(f) { listeners.push(f); },
    // A new, empty record of the inputs, current from now on.
    start(inputs) {
      const r = newRecord(inputs);
      // Two records of one input made in the same millisecond stay in order.
      const last = current(inputs);
      if (last !== null && r.created <= last.created) r.created = new Date(Date.parse(last.created) + 1).toISOString();
      records.push(r);
      persist();
      return r;
    },
    tally: (inputs) => current(inputs)?.tally ?? '',
    setTally(inputs, marks) {
      currentOrNew(inputs).tally = marks;
      persist();
    },
    // A reading of the guided mode; a second reading of the same play corrects the first.
    read(inputs, variant, reading) {
      const r = currentOrNew(inputs);
      r.variant = variant;
      r.readings = [...r.readings.filter((x) => x.play !== reading.play), reading].sort((a, b) => a.play - b.play);
      persist();
    },
    rename(record, name) {
      record.name = name;
      persist();
    },
    // Deletes the record; returns a function that puts it back.
    remove(record) {
      records = records.filter((r) => r !== record);
      persist();
      return () => {
        records.push(record);
        persist();
      };
    },
    // Records of an import merged in.
    replaceAll(next) {
      records = next;
      persist();
    },
  };
}
