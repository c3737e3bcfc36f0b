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

// The report box holds its text in blocks of lines, in a long report each laid out only
// while it is near the screen (content-visibility). Each line is an element of its own, so
// that a line too long for the screen goes on indented (under the table's OUT column); the
// box's text stays the report's, line ends and all. A new text changes only the lines that
// differ, in place: a step that changes three lines of a report costs the layout of those
// three, and a change to the end of a long table that of its last block.
const REPORT_BLOCK_LINES = 40;
function setReportText(box, text) {
  const lines = [];
  for (let at = 0; at < text.length;) {
    const lf = text.indexOf('\n', at);
    const next = lf < 0 ? text.length : lf + 1;
    lines.push(text.slice(at, next));
    at = next;
  }
  const blocks = box.children;
  const blockCount = Math.ceil(lines.length / REPORT_BLOCK_LINES);
  for (let b = 0; b < blockCount; ++b) {
    let block = blocks[b];
    if (!block) {
      block = document.createElement('span');
      block.className = 'lines';
      box.append(block);
    }
    const part = lines.slice(b * REPORT_BLOCK_LINES, (b + 1) * REPORT_BLOCK_LINES);
    const shown = block.children;
    for (let i = 0; i < part.length; ++i) {
      const line = shown[i];
      if (!line) {
        const e = document.createElement('span');
        e.textContent = part[i];
        block.append(e);
      } else if (line.firstChild?.nodeType === Node.TEXT_NODE && line.childNodes.length === 1) {
        if (line.firstChild.data !== part[i]) line.firstChild.data = part[i];
      } else {
        line.textContent = part[i];
      }
    }
    while (shown.length > part.length) block.lastElementChild.remove();
  }
  while (blocks.length > blockCount) box.lastElementChild.remove();
  box.toggleAttribute('data-long', blockCount > 2);
  // Text outside the blocks (none is ever put there) would be shown twice.
  for (const node of [...box.childNodes]) if (node.nodeType === Node.TEXT_NODE) node.remove();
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
  if (id === 1000) return setReportText(e, text);
  if (id === 0) document.title = text;
  if (isTextInput(e)) {
    e.value = text;
    announceValue(e);
  } else if (isCheckable(e)) e.labels[0].textContent = text;
  else e.textContent = text;
}

// The selector's entries as the dialog fills it, until they are shown. The loader adds
// its entries one by one, each with its selection: putting each into the element at once
// costs the browser a look along the options every time, and a file of many entries
// stalls the page. They are put in at once, in one pass, before anything else of the page
// is touched (or at the end of the task that filled the list).
let list = null;
function pendingList() {
  if (!list) {
    const shown = element(1022);
    list = { texts: Array.from(shown.options, (o) => o.text), selected: shown.selectedIndex };
    queueMicrotask(showList);
  }
  return list;
}
function showList() {
  if (!list) return;
  const { texts, selected } = list;
  list = null;
  const options = document.createDocumentFragment();
  for (const text of texts) options.append(new Option(text));
  const shown = element(1022);
  shown.replaceChildren(options);
  shown.selectedIndex = selected;
}

export const page = {
  setCheck(id, checked) { element(id).checked = checked; },
  isChecked(id) { return element(id).checked === true; },
  setText(id, text) {
    if (id === 1022) showList();
    setTextOf(id, text);
  },
  text(id) {
    if (id === 1022) showList();
    return textOf(element(id));
  },
  // Every refresh re-applies the enabling rules; an unchanged state is left untouched, so
  // nothing on the page needs its style worked out again.
  enable(id, enabled) {
    if (id === 1022) showList();
    const e = element(id);
    if (e.getAttribute('aria-disabled') === (enabled ? null : 'true')) return;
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
  listReset() {
    list = { texts: [], selected: -1 };
    queueMicrotask(showList);
  },
  listInsert(position, text) {
    pendingList().texts.splice(position, 0, text);
  },
  listSelect(position) {
    if (list) list.selected = position;
    else element(1022).selectedIndex = position;
  },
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
  // The program keeps one file, its settings ("ini").
  store(key, bytes) {
    if (!held && key === 'ini') storage.saveSettings(bytes);
  },
  // The report's result in one line, and whether the report is that of the edits' values
  // (false while an edit waits for a whole number).
  summary(text, current) {
    const line = document.getElementById('summary');
    if (line.textContent !== text) line.textContent = text;
    const state = current ? 'true' : 'false';
    for (const e of [document.getElementById('summary-bar'), document.getElementById('report')]) {
      if (e.dataset.current !== state) e.dataset.current = state;
    }
    document.getElementById('summary-wait').hidden = current;
  },
};

// After an import has stored other settings, the running dialog's own are no longer
// written (the page starts again on the stored ones).
let held = false;
export function holdStorage() {
  held = true;
}

// The control the user acted on last, next to which the messages its action raises
// are shown; none (null) puts them at the top of the page.
let origin = null;
export function setOrigin(element) { origin = element; }

// Where a message about element goes: after the group of controls that holds it.
function placeNear(element, box) {
  const group = element?.closest('.files, .actions, .record-actions, .number, .choice, .tally, .runner-tally, .runner-reading, select, fieldset');
  if (group) group.after(box);
  else document.getElementById('errors').append(box);
  box.scrollIntoView({ block: 'nearest' });
}

function messageBox(text) {
  const box = document.createElement('div');
  box.className = 'error';
  box.setAttribute('role', 'alert');
  const p = document.createElement('p');
  p.textContent = text;
  box.append(p);
  return box;
}

function button(text, action) {
  const b = document.createElement('button');
  b.type = 'button';
  b.textContent = text;
  b.addEventListener('click', action);
  return b;
}

// A message next to the control that caused it (near, by default the last one acted
// on), scrolled into view, until closed. Returns the message's box.
export function showMessage(text, near = origin) {
  const box = messageBox(text);
  box.append(button('閉じる', () => box.remove()));
  placeNear(near, box);
  return box;
}

// A question next to near with two answers; resolves true for yes.
export function ask(text, near, yes, no) {
  return new Promise((resolve) => {
    const box = messageBox(text);
    box.classList.add('question');
    const answer = (value) => () => {
      box.remove();
      resolve(value);
    };
    box.append(button(yes, answer(true)), button(no, answer(false)));
    placeNear(near, box);
    box.querySelector('button').focus({ preventScroll: true });
  });
}

export function clearMessages() {
  for (const box of document.querySelectorAll('.error')) box.remove();
}

// The id of a control element, or 0 when e is none.
export function controlId(e) {
  const match = /^ctl-(\d+)$/.exec(e?.id ?? '');
  return match ? Number(match[1]) : 0;
}
