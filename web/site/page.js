// The page's side of the dialog host (web/web_host.cpp): operations on the elements,
// one per control, with the id "ctl-<control id>". Texts arrive as strings, converted from
// the program's Shift-JIS on the C++ side. Nothing here decides anything; the dialog's
// C++ code does.
import * as storage from './storage.js';

const element = (id) => document.getElementById('ctl-' + id);

// The template's texts, which a dialog created anew starts with.
const template = new Map();
for (const id of [0, 1005]) template.set(id, textOf(element(id)));

function isTextInput(e) {
  return e instanceof HTMLInputElement && e.type === 'text';
}

function isCheckable(e) {
  return e instanceof HTMLInputElement && (e.type === 'checkbox' || e.type === 'radio');
}

function textOf(e) {
  if (isTextInput(e)) return e.value;
  if (isCheckable(e)) return e.labels[0].textContent;
  return e.textContent;
}

// A numeric box with a stepper is a spin button to assistive technology: its range (the
// dialog's, from spinRange) and its value, while the text is a number.
function announceValue(e) {
  if (e.getAttribute('role') !== 'spinbutton') return;
  if (/^\d+$/.test(e.value)) e.setAttribute('aria-valuenow', Number(e.value));
  else e.removeAttribute('aria-valuenow');
}
document.addEventListener('input', (event) => {
  if (isTextInput(event.target)) announceValue(event.target);
});

function setTextOf(id, text) {
  const e = element(id);
  if (id === 0) document.title = text;
  if (isTextInput(e)) {
    e.value = text;
    announceValue(e);
  } else if (isCheckable(e)) e.labels[0].textContent = text;
  else e.textContent = text;
}

export const page = {
  setCheck(id, checked) { element(id).checked = checked; },
  isChecked(id) { return element(id).checked === true; },
  setText(id, text) { setTextOf(id, text); },
  text(id) { return textOf(element(id)); },
  enable(id, enabled) {
    const e = element(id);
    if ('disabled' in e) e.disabled = !enabled;
    for (const button of e.querySelectorAll('button')) button.disabled = !enabled;
    if (enabled) e.removeAttribute('aria-disabled');
    else e.setAttribute('aria-disabled', 'true');
  },
  spinRange(id, lower, upper) {
    const e = element(id);
    e.dataset.min = lower;
    e.dataset.max = upper;
    const buddy = element(e.dataset.buddy);
    buddy.setAttribute('role', 'spinbutton');
    buddy.setAttribute('aria-valuemin', lower);
    buddy.setAttribute('aria-valuemax', upper);
    announceValue(buddy);
  },
  listReset() { element(1022).replaceChildren(); },
  listInsert(position, text) {
    const list = element(1022);
    const option = new Option(text);
    list.insertBefore(option, list.options[position] ?? null);
  },
  listSelect(position) { element(1022).selectedIndex = position; },
  restoreTemplate() {
    for (const [id, text] of template) setTextOf(id, text);
  },
  showError(text) { showMessage(text); },
  // The file's bytes as the program wrote them (Shift-JIS), under name.
  download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'text/plain;charset=shift_jis' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  },
  store(key, bytes) { storage.save(key, bytes); },
};

// A message box of the page: shown above the dialog until closed.
export function showMessage(text) {
  const box = document.createElement('div');
  box.className = 'error';
  const p = document.createElement('p');
  p.textContent = text;
  const close = document.createElement('button');
  close.type = 'button';
  close.textContent = '閉じる';
  close.addEventListener('click', () => box.remove());
  box.append(p, close);
  document.getElementById('errors').append(box);
}

export function clearMessages() {
  document.getElementById('errors').replaceChildren();
}

// The id of a control element, or 0 when e is none.
export function controlId(e) {
  const match = /^ctl-(\d+)$/.exec(e?.id ?? '');
  return match ? Number(match[1]) : 0;
}
