// The list of play records (実戦記録) per machine, their names, deletion with an undo, and
// the export and import of everything the page keeps (docs/records.md).
import * as storage from './storage.js';
import { exportText, fromBase64, importInto, isPercent, parseFile, recordText, tallyHits, toBase64 } from './records.js';
import { holdStorage, showMessage } from './page.js';
import { PRESET_PRIORS } from './judge.js';
import { REFUSED } from './kept.js';

const $ = (id) => document.getElementById(id);
// target and compared: readings of files of version 1, judged as settings then.
// The records drawn at once, and again at each 続きを表示.
const RECORDS_PER_PAGE = 200;
const VERDICT = { judge: '判別P', notYet: '未判別', target: '判別対象', compared: '比較対象' };

function machineOf(r) {
  if (r.entry !== null) return r.entry;
  if (r.manual !== null) return `手動入力 ${r.manual.add}/${r.manual.target}/${r.manual.compared}`;
  return '手動入力';
}

// The judge panel's priors as the records file holds them: { entry: percent }.
function storedPriors() {
  return Object.fromEntries(Object.entries(storage.priors()).filter(([, percent]) => isPercent(percent)));
}


function localTime(iso) {
  const d = new Date(iso);
  const two = (n) => String(n).padStart(2, '0');
  return `${d.getFullYear()}/${two(d.getMonth() + 1)}/${two(d.getDate())} ${two(d.getHours())}:${two(d.getMinutes())}`;
}

// storeSettings writes the dialog's settings to the browser's storage now: they are
// otherwise stored once a change has been painted, and a file must hold them as they stand.
export function createRecordList(journal, currentInputs, storeSettings) {
  let undo = null;

  // The list shows its records a page at a time: a file of a quarter of a million records
  // would otherwise be drawn as millions of elements before the page answers again. The
  // rest follow at 続きを表示, as many again each time.
  let sorted = [];
  let drawn = 0;
  let machine = null;

  function recordItem(r) {
    const li = document.createElement('li');
    li.className = 'record';
    if (r.conflict) li.dataset.conflict = '1';
    const head = document.createElement('div');
    head.className = 'record-head';
    const name = document.createElement('input');
    name.type = 'text';
    name.value = r.name;
    name.placeholder = '台番号';
    name.setAttribute('aria-label', '台番号');
    const copy = recordText(r);
    name.addEventListener('change', () => journal.rename(r.id, name.value, copy));
    const remove = document.createElement('button');
    remove.type = 'button';
    remove.className = 'record-delete';
    remove.textContent = '削除';
    remove.addEventListener('click', () => {
      const putBack = journal.remove(r.id, copy);
      undo = putBack;
      $('record-undo-text').textContent = `${localTime(r.created)}の記録を削除しました。`;
      $('record-undo').hidden = false;
    });
    head.append(name, remove);
    const meta = document.createElement('p');
    meta.className = 'record-meta';
    const hits = tallyHits(r.tally);
    meta.textContent = `${localTime(r.created)}　${r.variant === 'keep' ? 'CRを落とさない' : r.variant === 'drop' ? 'CRを落とす' : ''}` +
      `　集計 ${r.tally.length}回中 ${hits}回出現${r.conflict ? '　※別の端末の記録と食い違い' : ''}`;
    const readings = document.createElement('p');
    readings.className = 'record-readings';
    readings.textContent = r.readings.map((x) => `${x.play}P CR${x.display}:${VERDICT[x.verdict]}`).join('、');
    li.append(head, meta, readings);
    return li;
  }

  // Appends the next page of records (each machine's heading before its first) and the
  // button for the rest, if any remain.
  function drawMore() {
    const items = document.createDocumentFragment();
    const end = Math.min(sorted.length, drawn + RECORDS_PER_PAGE);
    for (; drawn < end; ++drawn) {
      const r = sorted[drawn];
      if (machineOf(r) !== machine) {
        machine = machineOf(r);
        const heading = document.createElement('li');
        heading.className = 'record-machine';
        heading.textContent = machine;
        items.append(heading);
      }
      items.append(recordItem(r));
    }
    const list = $('record-list');
    list.querySelector('.record-more')?.remove();
    list.append(items);
    const rest = sorted.length - drawn;
    if (rest > 0) {
      const li = document.createElement('li');
      li.className = 'record-more';
      const more = document.createElement('button');
      more.type = 'button';
      more.textContent = `続きを表示（残り${rest}件）`;
      more.addEventListener('click', () => {
        drawMore();
        list.querySelector('.record-more button')?.focus({ preventScroll: true });
      });
      li.append(more);
      list.append(li);
    }
  }

  function show() {
    sorted = [...journal.all()].sort((a, b) => machineOf(a).localeCompare(machineOf(b)) || (a.created < b.created ? 1 : -1));
    $('records-empty').hidden = sorted.length > 0;
    const shown = Math.max(drawn, RECORDS_PER_PAGE);
    drawn = 0;
    machine = null;
    $('record-list').replaceChildren();
    // A change keeps as many records in view as were drawn before it.
    while (drawn < Math.min(shown, sorted.length)) drawMore();
  }

  $('record-undo-button').addEventListener('click', () => {
    undo?.();
    undo = null;
    $('record-undo').hidden = true;
  });
  $('record-new').addEventListener('click', () => journal.start(currentInputs()));

  $('records-export').addEventListener('click', () => {
    storeSettings();
    const text = exportText({
      ini: toBase64(storage.settings()), presetFile: toBase64(storage.presetFile()), priors: storedPriors(), records: journal.all(),
    });
    const url = URL.createObjectURL(new Blob([text], { type: 'application/json' }));
    const link = document.createElement('a');
    const d = new Date();
    link.href = url;
    link.download = `reelbo-${d.getFullYear()}${String(d.getMonth() + 1).padStart(2, '0')}${String(d.getDate()).padStart(2, '0')}.json`;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  });

  // An import's message stands next to 読み込み, in place of the one before.
  let importMessage = null;
  function importProblem(text) {
    importMessage?.remove();
    importMessage = showMessage(text, $('records-import'));
  }

  $('records-import').addEventListener('change', async (event) => {
    importMessage?.remove();
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    let parsed;
    let next;
    let state;
    try {
      parsed = await parseFile(file);
      if (!parsed.doc) {
        importProblem(parsed.problem);
        return;
      }
      storeSettings();
      state = {
        ini: toBase64(storage.settings()), presetFile: toBase64(storage.presetFile()), priors: storedPriors(), records: journal.all(),
      };
      next = importInto(state, parsed.doc);
    } catch (error) {
      // No memory for the file in the module: nothing has changed.
      importProblem(`記録ファイルを読み込めません（${error.message}）。`);
      return;
    }
    if (next.differs.length > 0) {
      const what = next.differs.map((k) => (k === 'ini' ? '設定' : 'preset.dat')).join('と');
      if (window.confirm(`読み込むファイルの${what}はこのページのものと違います。置き換えますか？（記録はどちらでも統合されます）`)) {
        for (const k of next.differs) next[k] = parsed.doc[k];
      }
    }
    const settings = {
      ini: next.ini === null ? null : fromBase64(next.ini),
      presetFile: next.presetFile === null ? null : fromBase64(next.presetFile),
    };
    if ((next.ini !== null && settings.ini === null) || (next.presetFile !== null && settings.presetFile === null)) {
      showMessage('記録ファイルが壊れています（設定）。');
      return;
    }
    const saves = [];
    for (const [entry, percent] of Object.entries(next.priors)) {
      if (!Object.prototype.hasOwnProperty.call(state.priors, entry)) {
        saves.push(storage.savePrior(entry, percent, !PRESET_PRIORS.includes(percent)));
      }
    }
    saves.push(journal.replaceAll(next.records));
    const settingsChanged = next.ini !== state.ini || next.presetFile !== state.presetFile;
    if (settingsChanged) {
      // The dialog takes the settings and the preset file when the page starts: keep them
      // from being written over by the running dialog, and start again once they are kept.
      holdStorage();
      if (settings.ini !== null) saves.push(storage.saveSettings(settings.ini));
      if (settings.presetFile !== null) saves.push(storage.savePresetFile(settings.presetFile));
    }
    const kept = await Promise.all(saves);
    if (!kept.every(Boolean)) {
      // What was read stays on the page, and is stored with the next write that goes through.
      showMessage(`読み込んだ記録を保存できませんでした${REFUSED}。保存できるまで画面に残ります。`,
        $('records-import'));
      return;
    }
    if (settingsChanged) location.reload();
  });

  journal.onChange(show);
  show();
  return { show };
}
