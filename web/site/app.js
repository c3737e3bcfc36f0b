// Starts the page: the compiled dialog, its files from the browser's storage (or the
// sample preset.dat), the events of the page, and the service worker.
import createReelbo from './reelbo.js';
import { page, controlId, clearMessages, showMessage, ask, setOrigin } from './page.js';
import * as storage from './storage.js';
import { createJudgePanel } from './judge.js';
import { createChart } from './chart.js';
import { createJournal } from './journal.js';
import { createRunner } from './runner.js';
import { createRecordList } from './record_list.js';
import { createKeptSigns } from './kept.js';

const DIR = '/reelbo';

async function presetBytes() {
  const stored = storage.presetFile();
  if (stored) return stored;
  try {
    const response = await fetch('preset.dat');
    if (response.ok) return new Uint8Array(await response.arrayBuffer());
  } catch {
    // no sample: the dialog reports the missing file and goes on with manual input
  }
  return null;
}

let reelbo;
let presets;
try {
  // The stored files are read while the module compiles.
  [reelbo, presets] = await Promise.all([createReelbo({ page }), storage.open().then(presetBytes)]);
} catch (error) {
  showMessage(`このブラウザではリール坊を動かせません（${error}）。`);
  throw error;
}
// Puts bytes into the program's files under path.
function putFile(path, bytes) {
  const at = reelbo._malloc(Math.max(bytes.length, 1));
  if (at === 0) throw new Error('no memory for ' + path);
  try {
    reelbo.HEAPU8.set(bytes, at);
    if (reelbo.ccall('reelbo_put_file', 'number', ['string', 'number', 'number'], [path, at, bytes.length]) !== 1) {
      throw new Error('no memory for ' + path);
    }
  } finally {
    reelbo._free(at);
  }
}
const ini = storage.settings();
if (ini) putFile(DIR + '/reelbo.ini', ini);
if (presets) putFile(DIR + '/preset.dat', presets);
// A message at start-up is about the stored preset.dat.
const presetFile = document.getElementById('preset-file');
setOrigin(presetFile);
reelbo._reelbo_start();
setOrigin(null);
// The messages of an action go next to the control it came from.
for (const type of ['pointerdown', 'keydown', 'click', 'input', 'change']) {
  document.addEventListener(type, (event) => setOrigin(event.target), true);
}

// What stands under the report follows every change of the dialog. The chart and the
// settings' storage wait until the change has been painted and the input that came with
// it has ended (the finger lifted and its click handled, the key released): a tap shows
// its new report at once, the lift is not held up behind the chart, and the changes
// before then are drawn and stored once.
const journal = createJournal();
const judge = createJudgePanel(reelbo, journal);
journal.onChange(() => judge.show());
createRunner(reelbo, journal, judge);
createRecordList(journal, () => JSON.parse(reelbo.UTF8ToString(reelbo._reelbo_record_inputs())),
  () => reelbo._reelbo_store());
createKeptSigns();
const chart = createChart(reelbo);
const whenIdle = window.requestIdleCallback
  ? (task) => requestIdleCallback(task, { timeout: 300 })
  : (task) => setTimeout(task, 50);
let afterPaintDue = false;
let afterPaintWaits = false;
// body[data-pending] says that the chart and the storage have not followed yet.
function afterPaint() {
  if (inputUnderway()) {
    afterPaintWaits = true;
    inputEnded();
    return;
  }
  afterPaintDue = false;
  chart.show();
  reelbo._reelbo_store();
  delete document.body.dataset.pending;
}
function scheduleAfterPaint() {
  requestAnimationFrame(() => whenIdle(afterPaint));
}
function changed() {
  judge.show();
  if (afterPaintDue) return;
  afterPaintDue = true;
  document.body.dataset.pending = '';
  scheduleAfterPaint();
}

// An input underway: a pointer pressed, until the click that ends it (or a moment after
// its release, when no click comes: the finger slid off), a key held down, or a press's
// step still to come. A release this page never sees (a menu or a list's pop-up took it,
// or another window) ends a press after a few seconds and a key a second after its last
// repeat.
const INPUT_END_MS = 300;
const PRESS_MAX_MS = 5000;
const KEY_HELD_MS = 1000;
let pressed = -Infinity;
let lifted = -Infinity;
const keysHeld = new Set();
let lastKey = -Infinity;
let stepsDue = 0;
function inputUnderway() {
  const now = performance.now();
  if (keysHeld.size > 0 && now - lastKey >= KEY_HELD_MS) keysHeld.clear();
  return now - pressed < PRESS_MAX_MS || now - lifted < INPUT_END_MS || keysHeld.size > 0 || stepsDue > 0;
}
// The work that waited goes ahead once the input has ended; while it waits, it looks
// again every so often besides, so that it never waits on an end this page misses.
let recheck = 0;
function inputEnded() {
  if (!afterPaintWaits) return;
  clearTimeout(recheck);
  if (inputUnderway()) {
    recheck = setTimeout(inputEnded, 250);
    return;
  }
  afterPaintWaits = false;
  scheduleAfterPaint();
}
document.addEventListener('pointerdown', (event) => {
  // A list's pop-up takes the release; the choice comes as a change.
  if (!event.target.closest?.('select')) pressed = performance.now();
}, true);
for (const type of ['pointerup', 'pointercancel', 'contextmenu']) {
  document.addEventListener(type, () => {
    if (pressed === -Infinity) return;
    pressed = -Infinity;
    lifted = performance.now();
  }, true);
}
document.addEventListener('click', () => {
  if (pressed !== -Infinity) return;
  lifted = -Infinity;
  inputEnded();
}, true);
document.addEventListener('keydown', (event) => {
  keysHeld.add(event.code || event.key);
  lastKey = performance.now();
}, true);
document.addEventListener('keyup', (event) => {
  keysHeld.delete(event.code || event.key);
  inputEnded();
}, true);
window.addEventListener('blur', () => {
  pressed = -Infinity;
  lifted = -Infinity;
  keysHeld.clear();
  inputEnded();
});

// The first report comes with its chart, so nothing under the report moves once shown.
judge.show();
chart.show();
await storage.showPersistence(document.getElementById('storage-state'));
document.body.dataset.ready = '1';

// --- events in ---

const form = document.getElementById('dialog');
form.addEventListener('submit', (event) => event.preventDefault());

function stepSpin(button) {
  reelbo._reelbo_spin_step(controlId(button.parentElement), Number(button.dataset.step));
  changed();
}

// A press is painted first, the button pressed in; its step, with the new report, follows
// right after that frame. Stepping in the press's handler held the press's paint back
// behind the regeneration and the report's new lines. body[data-stepping] says that a
// press's step is still to come.
function stepAfterPaint(button) {
  ++stepsDue;
  document.body.dataset.stepping = '';
  document.body.dataset.pending = '';
  requestAnimationFrame(() => setTimeout(() => {
    stepSpin(button);
    if (--stepsDue === 0) delete document.body.dataset.stepping;
    inputEnded();
  }, 0));
}

// −/＋ held down repeat: one step at the press, then after 400 ms ten a second, and after
// two seconds of repeating twenty-five a second. The click that ends a press has stepped
// already; a click without a pointer (keyboard, assistive tools: detail 0) steps once.
// A lifted button looks pressed a moment longer: even the shortest tap shows, and the lift
// and its click have nothing to paint (the button's release is painted once, afterwards).
const REPEAT_DELAY = 400;
const RELEASED_LOOK_MS = 100;
let held = null;
function unpress(button) {
  if (held?.button !== button) delete button.dataset.held;
}
function release(lifted = false) {
  if (!held) return;
  clearTimeout(held.timer);
  const { button } = held;
  held = null;
  if (lifted) setTimeout(() => unpress(button), RELEASED_LOOK_MS);
  else unpress(button);
}
form.addEventListener('pointerdown', (event) => {
  const button = event.target.closest('.spin button');
  if (!button || button.disabled || !event.isPrimary || event.button !== 0) return;
  release();
  button.setPointerCapture?.(event.pointerId);
  const press = { button, started: performance.now(), timer: 0 };
  held = press;
  button.dataset.held = '';
  stepAfterPaint(button);
  const repeat = () => {
    if (held !== press) return;
    if (button.disabled) return release();
    stepSpin(button);
    press.timer = setTimeout(repeat, performance.now() - press.started > REPEAT_DELAY + 2000 ? 40 : 100);
  };
  press.timer = setTimeout(repeat, REPEAT_DELAY);
});
for (const type of ['pointerup', 'pointercancel', 'lostpointercapture']) {
  form.addEventListener(type, (event) => {
    if (held && event.target.closest?.('.spin button') === held.button) release(type !== 'pointercancel');
  });
}
form.addEventListener('contextmenu', (event) => {
  if (event.target.closest('.spin button')) event.preventDefault();
});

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
    reelbo._reelbo_clicked(id);
    changed();
  }
});

// An input method's text being composed is not the edit's yet: the edit changes when it
// is committed, as a Win32 edit does (repairing a text mid-composition would break it).
function editChanged(event) {
  const id = controlId(event.target);
  if (id !== 0 && event.target.type === 'text') {
    reelbo._reelbo_edit_changed(id);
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
    reelbo._reelbo_edit_left(id);
    changed();
  }
}
form.addEventListener('focusout', (event) => editLeft(event.target));

// A tap into an edit selects its whole text, so that typing replaces it; so does the
// next tap after Enter ("done"). The browser puts the caret where the finger lands after
// the focus has moved (WebKit even after the click, unless the release is held back), so
// the selection is made at the click that follows.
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
  reelbo._reelbo_spin_step(controlId(spin), event.key === 'ArrowUp' ? 1 : -1);
  changed();
});

document.getElementById('ctl-1022').addEventListener('change', (event) => {
  reelbo._reelbo_preset_picked(event.target.selectedIndex);
  changed();
});

// Puts a chosen preset file in place of the one in use, once the user has agreed when it
// holds no entry (manual input only from then on). True when it is in use; a file that
// cannot be loaded shows its message and leaves the previous one.
async function replacePresets(bytes, near) {
  clearMessages();
  const path = DIR + '/preset.new';
  putFile(path, bytes);
  try {
    const entries = reelbo.ccall('reelbo_preset_entries', 'number', ['string'], [path]);
    if (entries === 0 && !await ask('このpreset.datには機種がありません。今のpreset.datと置き換えますか？',
      near, '置き換える', 'やめる')) {
      return false;
    }
    setOrigin(near);
    const loaded = reelbo.ccall('reelbo_replace_presets', 'number', ['string'], [path]) === 1;
    changed();
    return loaded;
  } finally {
    reelbo.ccall('reelbo_remove_file', null, ['string'], [path]);
  }
}

presetFile.addEventListener('change', async (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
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

function fullReport() {
  const at = reelbo._reelbo_report();
  return at === 0 ? null : reelbo.UTF8ToString(at);
}

document.getElementById('copy').addEventListener('click', async () => {
  const text = fullReport();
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
    const text = fullReport();
    if (text !== null) navigator.share({ title: document.title, text }).catch(() => {});
  });
}

window.addEventListener('pagehide', (event) => reelbo._reelbo_page_hidden(event.persisted ? 0 : 1));
// A phone may end a page in the background without a pagehide.
document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') reelbo._reelbo_store();
});

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
