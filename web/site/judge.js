// The judge-play panel under the report: the tally (one mark a trial, "1" for an
// appearance, "0" for none) is that of the preset entry's current play record
// (journal.js); the page keeps (storage.js), per preset entry, the prior (the share of the
// target setting in percent: "50", "25", "10" or a typed one); the texts and the picture
// of the rules come from the C++ side.
import * as storage from './storage.js';
import { isPercent } from './records.js';

export const PRESET_PRIORS = ['50', '25', '10'];

// A typed percent: half- or full-width digits with an optional decimal point, strictly
// between 0 and 100 (the records file's rule of a prior); null otherwise.
function typedPercent(text) {
  const ascii = text.trim().replace(/[０-９．]/g, (c) => String.fromCharCode(c.charCodeAt(0) - 0xfee0));
  return isPercent(ascii) ? ascii : null;
}

export function createJudgePanel(reelbo, journal) {
  const panel = document.getElementById('judge');
  const typedRadio = document.getElementById('judge-prior-typed');
  const typedValue = document.getElementById('judge-prior-value');
  const note = document.getElementById('judge-prior-note');
  const oc = document.getElementById('judge-oc');
  let key = null;
  let ocShown = null;  // what the picture shown was made for
  let ocUrl = null;
  // The inputs of the entry's play records.
  const inputs = () => ({ entry: key, manual: null, method: 'slomaga' });
  const marks = () => journal.tally(inputs());
  // The entry's prior kept, or the even one: { percent, typed }.
  const prior = () => {
    const kept = storage.prior(key);
    return kept !== null && isPercent(kept.percent) ? kept : { percent: '50', typed: false };
  };

  function showPrior({ percent, typed }) {
    const preset = !typed && PRESET_PRIORS.includes(percent);
    for (const radio of panel.querySelectorAll('input[name="judge-prior"]')) {
      radio.checked = preset ? radio.value === percent : radio === typedRadio;
    }
    if (!preset && document.activeElement !== typedValue) typedValue.value = percent;
    if (preset && document.activeElement !== typedValue) typedValue.value = '';
  }

  function showPicture(texts) {
    const made = `${key}\n${texts.heading}\n${texts.design}\n${texts.chancesTarget}`;
    if (made === ocShown) return;
    ocShown = made;
    const at = reelbo._reelbo_judge_oc();
    if (ocUrl) URL.revokeObjectURL(ocUrl);
    ocUrl = at === 0 ? null : URL.createObjectURL(new Blob([reelbo.UTF8ToString(at)], { type: 'image/svg+xml' }));
    if (ocUrl) oc.src = ocUrl;
    else oc.removeAttribute('src');
  }

  function show() {
    const entry = reelbo._reelbo_judge_entry();
    if (entry === 0) {
      key = null;
      panel.hidden = true;
      return;
    }
    const entryKey = reelbo.UTF8ToString(entry);
    if (entryKey !== key) {
      typedValue.removeAttribute('aria-invalid');
      note.textContent = '';
    }
    key = entryKey;
    const tally = marks();
    const hits = tally.split('1').length - 1;
    const stored = prior();
    const percent = Number(stored.percent);
    const texts = JSON.parse(reelbo.UTF8ToString(reelbo._reelbo_judge_panel(hits, tally.length, percent / 100)));
    for (const [name, value] of Object.entries(texts)) {
      const e = document.getElementById('judge-' + name);
      if (e && typeof value === 'string') e.textContent = value;
    }
    panel.dataset.verdict = texts.verdictKind;
    panel.dataset.bayes = texts.bayesKind;
    document.getElementById('judge-bar').style.left = `${100 * texts.bar}%`;
    showPrior(stored);
    panel.hidden = false;
    showPicture(texts);
  }

  function change(edit) {
    if (key === null) return;
    journal.setTally(inputs(), edit(marks()));
    show();
  }

  function setPrior(percent, typed) {
    if (key === null) return;
    storage.savePrior(key, percent, typed);
    show();
  }

  // The typed share takes effect as soon as it is a share; until then the last one stays.
  function typed() {
    typedRadio.checked = true;
    const percent = typedPercent(typedValue.value);
    if (percent === null) {
      typedValue.setAttribute('aria-invalid', 'true');
      note.textContent = typedValue.value.trim() === '' ? '' : '0より大きく100より小さい数を入力してください';
      return;
    }
    typedValue.removeAttribute('aria-invalid');
    note.textContent = '';
    setPrior(percent, true);
  }

  document.getElementById('tally-hit').addEventListener('click', () => change((m) => m + '1'));
  document.getElementById('tally-miss').addEventListener('click', () => change((m) => m + '0'));
  document.getElementById('tally-undo').addEventListener('click', () => change((m) => m.slice(0, -1)));
  document.getElementById('tally-reset').addEventListener('click', () => {
    if (window.confirm('この記録の集計を消しますか？')) change(() => '');
  });
  panel.querySelector('.prior').addEventListener('change', (event) => {
    if (event.target.name !== 'judge-prior') return;
    if (event.target === typedRadio) {
      typedValue.focus();
      if (typedPercent(typedValue.value) !== null) typed();
      return;
    }
    typedValue.removeAttribute('aria-invalid');
    note.textContent = '';
    setPrior(event.target.value, false);
  });
  typedValue.addEventListener('input', (event) => {
    if (!event.isComposing) typed();
  });
  typedValue.addEventListener('compositionend', typed);
  return {
    show,
    // The tally at hand for the guided mode.
    available: () => key !== null,
    countText: () => document.getElementById('judge-count').textContent,
    mark: (m) => change((t) => t + m),
    undo: () => change((t) => t.slice(0, -1)),
  };
}
