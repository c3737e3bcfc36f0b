// Starts the page: the compiled dialog, its files from the browser's storage (or the
// sample preset.dat), the events of the page, and the service worker.
import createReelbo from './reelbo.js';
import { page, controlId, clearMessages, showMessage } from './page.js';
import * as storage from './storage.js';
import { createJudgePanel } from './judge.js';
import { createChart } from './chart.js';

const DIR = '/reelbo';

async function presetBytes() {
  const stored = storage.load('preset');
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
  [reelbo, presets] = await Promise.all([createReelbo({ page }), presetBytes()]);
} catch (error) {
  showMessage(`このブラウザではリール坊を動かせません（${error}）。`);
  throw error;
}
const FS = reelbo.FS;
FS.mkdirTree(DIR);
const ini = storage.load('ini');
if (ini) FS.writeFile(DIR + '/reelbo.ini', ini);
if (presets) FS.writeFile(DIR + '/preset.dat', presets);
reelbo._reelbo_start();

// What stands under the report follows every change of the dialog.
const judge = createJudgePanel(reelbo);
const chart = createChart(reelbo);
// The chart follows once a frame, so that typing is never held up by drawing it.
let chartDue = false;
function changed() {
  judge.show();
  if (chartDue) return;
  chartDue = true;
  requestAnimationFrame(() => {
    chartDue = false;
    chart.show();
  });
}
changed();
await storage.showPersistence(document.getElementById('storage-state'));
document.body.dataset.ready = '1';

// --- events in ---

const form = document.getElementById('dialog');
form.addEventListener('submit', (event) => event.preventDefault());

form.addEventListener('click', (event) => {
  const target = event.target;
  const step = target.closest('.spin button');
  if (step) {
    reelbo._reelbo_spin_step(controlId(step.parentElement), Number(step.dataset.step));
    changed();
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

form.addEventListener('keydown', (event) => {
  if (event.target.type !== 'text') return;
  if (event.key === 'Enter') {
    event.preventDefault();  // Enter in an edit does nothing, as in the dialog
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

function replacePresets(bytes) {
  clearMessages();
  const path = DIR + '/preset.new';
  FS.writeFile(path, bytes);
  const loaded = reelbo.ccall('reelbo_replace_presets', 'number', ['string'], [path]) === 1;
  FS.unlink(path);
  changed();
  return loaded;
}

document.getElementById('preset-file').addEventListener('change', async (event) => {
  const file = event.target.files[0];
  event.target.value = '';
  if (!file) return;
  const bytes = new Uint8Array(await file.arrayBuffer());
  if (replacePresets(bytes)) storage.save('preset', bytes);
});

document.getElementById('preset-sample').addEventListener('click', async () => {
  try {
    const response = await fetch('preset.dat');
    if (!response.ok) throw new Error(response.statusText);
    if (replacePresets(new Uint8Array(await response.arrayBuffer()))) storage.remove('preset');
  } catch {
    showMessage('サンプルのpreset.datを読み込めませんでした。');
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
    showMessage('クリップボードに書き込めませんでした。');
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

if ('serviceWorker' in navigator) {
  navigator.serviceWorker.register('sw.js').catch(() => {});
}
