// Starts the page: the program (start.js), the events of the page, and the service worker.
// The modules each keep their own state: the input's settling (settle.js), the steppers'
// press and repeat (stepper.js), the calls into the program (bridge.js).
import { controlId, clearMessages, showMessage, ask, setOrigin } from './page.js';
import * as storage from './storage.js';
import { createJudgePanel } from './judge.js';
import { createChart } from './chart.js';
import { createJournal } from './journal.js';
import { createRunner } from './runner.js';
import { createRecordList } from './record_list.js';
import { DIR, createProgram } from './start.js';
import { createSettling } from './settle.js';
import { createStepper } from './stepper.js';
import { createKeptSigns } from './kept.js';

const presetFile = document.getElementById('preset-file');
const bridge = await createProgram(presetFile);
// The messages of an action go next to the control it came from.
for (const type of ['pointerdown', 'keydown', 'click', 'input', 'change']) {
  document.addEventListener(type, (event) => setOrigin(event.target), true);
}

const journal = createJournal();
const judge = createJudgePanel(bridge, journal);
journal.onChange(() => judge.show());
createRunner(bridge, journal, judge);
createRecordList(journal, () => bridge.recordInputs(), () => bridge.store());
createKeptSigns();
const chart = createChart(bridge);
const settling = createSettling(() => {
  chart.show();
  bridge.store();
});
function changed() {
  judge.show();
  settling.changed();
}

// The first report comes with its chart, so nothing under the report moves once shown.
judge.show();
chart.show();
await storage.showPersistence(document.getElementById('storage-state'));
document.body.dataset.ready = '1';

// --- events in ---

const form = document.getElementById('dialog');
form.addEventListener('submit', (event) => event.preventDefault());

function stepSpin(button) {
  bridge.spinStep(controlId(button.parentElement), Number(button.dataset.step));
  changed();
}
createStepper(form, stepSpin, settling);

form.addEventListener('click', (event) => {
  const target = event.target;
  const step = target.closest('.spin button');
  if (step) {
    if (event.detail === 0) stepSpin(step);
    return;
  }
  const id = controlId(target);
  if (id === 0) return;
  if (target.type === 'checkbox' || target.type === 'radio' || target.tagName === 'BUTTON') {
    bridge.clicked(id);
    changed();
  }
});

// An input method's text being composed is not the edit's yet: the edit changes when it
// is committed, as a Win32 edit does (repairing a text mid-composition would break it).
function editChanged(event) {
  const id = controlId(event.target);
  if (id !== 0 && event.target.type === 'text') {
    bridge.editChanged(id);
    changed();
  }
}
form.addEventListener('input', (event) => {
  if (!event.isComposing) editChanged(event);
});
form.addEventListener('compositionend', editChanged);

// Leaving an edit (the focus moves on, or Enter, the phone keyboard's "done") gives a box
// left empty or unfinished its last valid value back.
function editLeft(target) {
  const id = controlId(target);
  if (id !== 0 && target.type === 'text') {
    bridge.editLeft(id);
    changed();
  }
}
form.addEventListener('focusout', (event) => editLeft(event.target));

// A tap into an edit selects its whole text, so that typing replaces it; so does the
// next tap after Enter ("done"). The browser puts the caret where the finger lands after
// the focus has moved (WebKit even after the click, unless the release is held back), so
// the selection is made at the click that follows.
// Enter confirms the edit, and ↑/↓ step a box's stepper.
function listenToEdits() {
  let selectAtClick = null;
  form.addEventListener('focusin', (event) => {
    if (event.target.type !== 'text') return;
    event.target.select();
    selectAtClick = event.target;
  });
  form.addEventListener('mouseup', (event) => {
    if (event.target === selectAtClick) event.preventDefault();
  }, true);
  form.addEventListener('click', (event) => {
    if (event.target !== selectAtClick) return;
    selectAtClick = null;
    event.target.setSelectionRange(0, event.target.value.length);
  }, true);

  form.addEventListener('keydown', (event) => {
    if (event.target.type !== 'text') return;
    selectAtClick = null;
    if (event.key === 'Enter') {
      event.preventDefault();  // no form to send: Enter confirms the edit
      editLeft(event.target);
      selectAtClick = event.target;
      return;
    }
    if (event.key !== 'ArrowUp' && event.key !== 'ArrowDown') return;
    const spin = document.querySelector(`.spin[data-buddy="${controlId(event.target)}"]`);
    if (!spin) return;
    event.preventDefault();
    bridge.spinStep(controlId(spin), event.key === 'ArrowUp' ? 1 : -1);
    changed();
  });
}
listenToEdits();

document.getElementById('ctl-1022').addEventListener('change', (event) => {
  bridge.presetPicked(event.target.selectedIndex);
  changed();
});

// Puts a chosen preset file in place of the one in use, once the user has agreed when it
// holds no entry (manual input only from then on). True when it is in use; a file that
// cannot be loaded shows its message and leaves the previous one.
async function replacePresets(bytes, near) {
  clearMessages();
  const path = DIR + '/preset.new';
  if (!bridge.putFile(path, bytes)) {
    setOrigin(near);
    bridge.showNoMemory();
    return false;
  }
  try {
    const entries = bridge.presetEntries(path);
    if (entries === 0 && !await ask('このpreset.datには機種がありません。今のpreset.datと置き換えますか？',
      near, '置き換える', 'やめる')) {
      return false;
    }
    setOrigin(near);
    const loaded = bridge.replacePresets(path);
    changed();
    return loaded;
  } finally {
    bridge.removeFile(path);
  }
}

presetFile.addEventListener('change', async (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  if (!file) return;
  // A file larger than the program reads is refused by it from the bytes past its bound;
  // the rest is never read.
  const bytes = new Uint8Array(await file.slice(0, bridge.presetBytesWanted()).arrayBuffer());
  if (await replacePresets(bytes, presetFile)) storage.savePresetFile(bytes);
});

const sample = document.getElementById('preset-sample');
sample.addEventListener('click', async () => {
  try {
    const response = await fetch('preset.dat');
    if (!response.ok) throw new Error(response.statusText);
    if (await replacePresets(new Uint8Array(await response.arrayBuffer()), sample)) storage.savePresetFile(null);
  } catch {
    showMessage('サンプルのpreset.datを読み込めませんでした。', sample);
  }
});

// --- texts out ---

document.getElementById('copy').addEventListener('click', async () => {
  const text = bridge.report();
  if (text === null) return;
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    showMessage('クリップボードに書き込めませんでした。', document.getElementById('copy'));
  }
});

const share = document.getElementById('share');
if (navigator.share) {
  share.hidden = false;
  share.addEventListener('click', () => {
    const text = bridge.report();
    if (text !== null) navigator.share({ title: document.title, text }).catch(() => {});
  });
}

window.addEventListener('pagehide', (event) => bridge.pageHidden(!event.persisted));
// A phone may end a page in the background without a pagehide.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') bridge.store();
});

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
