// The judge-play panel under the report: the tally (one mark a trial, "1" for an
// appearance, "0" for none) is that of the preset entry's current play record
// (journal.js); the page keeps (storage.js), per preset entry, the prior (the share of the
// target setting in percent: "50", "25", "10" or a typed one); the texts and the picture
// of the rules come from the C++ side.
import * as storage from './storage.js';
import { callWithTexts, isPercent, typedPercent } from './records.js';

export const PRESET_PRIORS = ['50', '25', '10'];

export function createJudgePanel(bridge, journal) {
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
    const svg = bridge.judgeOc();
    if (ocUrl) URL.revokeObjectURL(ocUrl);
    ocUrl = svg === null ? null : URL.createObjectURL(new Blob([svg], { type: 'image/svg+xml' }));
    if (ocUrl) oc.src = ocUrl;
    else oc.removeAttribute('src');
  }

  function show() {
    const entryKey = bridge.judgeEntry();
    if (entryKey === null) {
      key = null;
      panel.hidden = true;
      return;
    }
    if (entryKey !== key) {
      typedValue.removeAttribute('aria-invalid');
      note.textContent = '';
    }
    key = entryKey;
    const stored = prior();
    const texts = JSON.parse(callWithTexts('reelbo_judge_panel', marks(), stored.percent));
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
