// The play records the page keeps (実戦記録): in the browser's storage (storage.js) after
// every change, in the records file's canonical form (records.js). The current record of
// an input (a preset entry, or manual values) is its newest one; marks and readings go
// there.
import * as storage from './storage.js';
import { mergeRecords, newRecord, recordText } from './records.js';

function sameInputs(r, inputs) {
  if (inputs.entry !== null) return r.entry === inputs.entry;
  return r.entry === null && r.manual !== null && inputs.manual !== null &&
    r.manual.add === inputs.manual.add && r.manual.target === inputs.manual.target &&
    r.manual.compared === inputs.manual.compared;
}

export function createJournal() {
  let records = [];
  try {
    records = mergeRecords(storage.records());
  } catch {
    records = [];
  }
  let asked = false;
  const listeners = [];

  // Stores the records; a promise of whether they are kept (storage.js says when not).
  function persist() {
    records = mergeRecords(records);
    const kept = storage.saveRecords(records);
    if (!asked && records.length > 0) {
      asked = true;
      navigator.storage?.persist?.().catch(() => {});
    }
    notify();
    return kept;
  }
  function notify() {
    for (const f of listeners) f();
  }

  function copiesOf(id, copy) {
    const all = records.filter((r) => r.id === id);
    const named = copy === null ? [] : all.filter((r) => recordText(r) === copy);
    return named.length > 0 ? named : all;
  }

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
    // A record is named by its id. Copies of a record that differ between devices share
    // it, and copy (the record's text, recordText) names one of them; without it, or when
    // it names none, all of them.
    rename(id, name, copy = null) {
      for (const r of copiesOf(id, copy)) r.name = name;
      return persist();
    },
    // Deletes the record; returns a function that puts it back.
    remove(id, copy = null) {
      const gone = new Set(copiesOf(id, copy));
      records = records.filter((r) => !gone.has(r));
      persist();
      return () => {
        records = records.concat([...gone]);
        return persist();
      };
    },
    // Records of an import merged in; a promise of whether they are kept.
    replaceAll(next) {
      records = next;
      return persist();
    },
  };
}
