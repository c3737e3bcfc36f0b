// The guided mode (実戦モード): one screen per play of a BIG-end procedure, a keypad for the
// credit display read, and the tally at hand. The plays were walked when the mode opened
// (web/runner.cpp); a tap only looks one up, and every text shown comes from there.
// Readings and marks go into the current play record.
//
// The run (its record, variant and the play reached in each variant) is kept with the
// records: a reload, a relaunch or 閉じる and 実戦モード again come back to the same play.
// The open mode is a history entry of its own, so the back gesture closes it and forward
// opens it again.
import * as storage from './storage.js';
import { showMessage } from './page.js';
import { tallyHits } from './records.js';

const $ = (id) => document.getElementById(id);

// The run as kept: { inputs, record (the current record's id, or null), variant, plays:
// { drop, keep: { procedure (procedureKey), play } }, shown }. Every storage call of the
// mode is here.
const runStore = {
  load() {
    const run = storage.run();
    return run !== null && typeof run.plays === 'object' && run.plays !== null ? run : null;
  },
  save(run) { storage.saveRun(run); },
};

const sameInputs = (a, b) => JSON.stringify(a) === JSON.stringify(b);
// A play number belongs to its procedure: other settings (another 判別CR) start again. A
// procedure is known by a hash (FNV-1a) of its judge play, title and steps.
function procedureKey(p) {
  let h = 0x811c9dc5;
  for (const c of [p.judgePlay, p.title, ...p.steps].join('\n')) h = Math.imul(h ^ c.codePointAt(0), 0x01000193) >>> 0;
  return h.toString(16);
}
const playOf = (n, last) => (Number.isSafeInteger(n) ? Math.min(Math.max(n, 1), last) : 1);

export function createRunner(bridge, journal) {
  const root = $('runner');
  const calls = { runner_open: bridge.runnerOpen, runner_play: bridge.runnerPlay, runner_reading: bridge.runnerReading };
  const call = (name, ...args) => calls[name](...args);
  let data = null;
  let procedure = 0;
  let play = 1;
  let plays = {};  // the play reached per variant
  let digits = '';
  let inputs = null;
  let wakeLock = null;
  let opener = null;
  let replaced = null;  // { play, variant, reading, text }: the reading the last one replaced

  async function keepAwake() {
    try {
      wakeLock = (await navigator.wakeLock?.request('screen')) ?? null;
    } catch {
      wakeLock = null;  // refused (battery saver, no focus): the mode works without it
    }
  }
  document.addEventListener('visibilitychange', () => {
    if (data !== null && document.visibilityState === 'visible') keepAwake();
  });

  const current = () => data.procedures[procedure];
  const recordId = () => journal.current(inputs)?.id ?? null;

  function saveRun(shown = !root.hidden) {
    const reached = {};
    for (const p of data.procedures) reached[p.variant] = { procedure: p.key, play: plays[p.variant] };
    runStore.save({ inputs, record: recordId(), variant: current().variant, plays: reached, shown });
  }

  // The kept run when it is one of these inputs and of their current record (a record
  // made since the run began, by its first reading, is still its own).
  function keptRun() {
    const run = runStore.load();
    if (run === null || !sameInputs(run.inputs, inputs)) return null;
    if (run.record !== null && run.record !== undefined && run.record !== recordId()) return null;
    return run;
  }

  const background = () => [document.querySelector('header'), document.querySelector('main')].filter(Boolean);

  // Opens the mode on the controls' procedures, at the play the run of these inputs had
  // reached. False when the controls give none (the message says why).
  function open() {
    if (data !== null) return true;
    const opened = call('runner_open');
    if (opened === null) return false;
    if (opened.error) {
      showMessage(opened.error, $('runner-start'));
      return false;
    }
    data = opened;
    inputs = opened.inputs;
    const run = keptRun();
    plays = {};
    for (const p of data.procedures) {
      p.key = procedureKey(p);
      const kept = run?.plays?.[p.variant];
      plays[p.variant] = kept?.procedure === p.key ? playOf(kept.play, p.plays) : 1;
    }
    procedure = Math.max(0, data.procedures.findIndex((p) => p.variant === run?.variant));
    play = plays[current().variant];
    opener = document.activeElement;
    root.hidden = false;
    document.body.classList.add('running');
    for (const e of background()) e.inert = true;
    keepAwake();
    show();
    saveRun();
    $('runner-next').focus();
    return true;
  }

  // Closes the mode; the run stays kept where it was.
  function hide() {
    if (data === null) return;
    takeDigits();
    saveRun(false);
    data = null;
    bridge.runnerClose();
    root.hidden = true;
    document.body.classList.remove('running');
    for (const e of background()) e.inert = false;
    wakeLock?.release().catch(() => {});
    wakeLock = null;
    opener?.focus?.();
  }

  // 閉じる and Escape close the mode and leave its history entry behind (forward opens it
  // again); the back gesture has left it already. Going back is asynchronous: until it has
  // landed, a second close goes back no further and an opening puts the entry back after.
  let backPending = false;
  let pushAfterBack = false;
  const pushEntry = () => history.pushState({ ...(history.state ?? {}), runner: true }, '');
  function close() {
    if (data === null) return;
    hide();
    pushAfterBack = false;
    if (history.state?.runner === true && !backPending) {
      backPending = true;
      history.back();
    }
  }

  function enter() {
    if (!open()) return;
    if (backPending) pushAfterBack = true;
    else if (history.state?.runner !== true) pushEntry();
  }

  window.addEventListener('popstate', (event) => {
    if (backPending) {
      backPending = false;
      if (pushAfterBack) pushEntry();
      pushAfterBack = false;
      return;
    }
    if (event.state?.runner === true) open();
    else hide();
  });

  // The reading of this play kept in the current record, when it is of this procedure.
  function recordedReading() {
    const r = journal.current(inputs);
    if (r === null || r.variant !== current().variant) return null;
    return r.readings.find((x) => x.play === play) ?? null;
  }

  // A judge play: from the listed judge play on, or one a reading made one.
  const judgePlay = () => play >= current().judgePlay || recordedReading()?.verdict === 'judge';

  function showVerdict(told) {
    const verdict = $('runner-verdict');
    verdict.textContent = told === null ? '' : told.text ?? told.refused;
    verdict.dataset.verdict = told?.verdict ?? '';
  }

  function showReplaced() {
    const shown = replaced !== null && replaced.play === play && replaced.variant === current().variant;
    $('runner-replaced').hidden = !shown;
    if (shown) $('runner-replaced-text').textContent = replaced.text;
  }

  function refuse(text) {
    const note = $('runner-keypad-note');
    note.textContent = text;
    note.hidden = false;
    $('runner-reading').dataset.refused = '';
  }

  function clearRefusal() {
    $('runner-keypad-note').hidden = true;
    delete $('runner-reading').dataset.refused;
  }

  function show() {
    const p = current();
    const info = call('runner_play', procedure, play);
    root.dataset.play = String(play);
    root.dataset.variant = p.variant;
    if (info.judge) root.dataset.judge = '1';
    else delete root.dataset.judge;
    $('runner-title').textContent = p.title;
    const other = $('runner-variant');
    other.hidden = data.procedures.length < 2;
    other.textContent = p.switchText;
    $('runner-play').textContent = info.playText;
    const progress = $('runner-progress');
    progress.max = p.judgePlay;
    progress.value = Math.min(play, p.judgePlay);
    $('runner-to-judge').textContent = info.toJudgeText;
    $('runner-action').textContent = info.action;
    $('runner-next-action').textContent = info.nextText;
    const [first, last] = info.steps;
    const steps = $('runner-steps');
    steps.replaceChildren(...p.steps.slice(first - 1, last).map((line) => Object.assign(document.createElement('li'), { textContent: line.trim() })));
    $('runner-judge-cr').textContent = info.judgeText;
    $('runner-judge-start').textContent = info.startText;
    $('runner-judge-info').hidden = info.judgeText === '';
    $('runner-reading').hidden = !info.keypad;
    digits = '';
    clearRefusal();
    const kept = info.keypad ? recordedReading() : null;
    $('runner-display').textContent = kept === null ? '' : String(kept.display);
    showVerdict(kept === null ? null : call('runner_reading', procedure, play, kept.display, -1));
    showReplaced();
    $('runner-back').disabled = play <= 1;
    $('runner-next').disabled = play >= p.plays;
    showTally();
  }

  function showTally() {
    const marks = journal.tally(inputs);
    const hits = tallyHits(marks);
    $('runner-tally-count').textContent = bridge.tallyText(hits, marks.length);
    const open = judgePlay();
    $('runner-tally-hit').disabled = !open;
    $('runner-tally-miss').disabled = !open;
    $('runner-tally-undo').disabled = marks === '';
    $('runner-tally-why').hidden = open;
  }

  function key(k) {
    if (k === 'ok') return record();
    clearRefusal();
    if (k === 'del') {
      digits = digits.slice(0, -1);
    } else {
      const next = digits === '0' ? k : digits + k;
      // The core knows what the machine can show; beyond it the digit is not taken.
      const told = call('runner_reading', procedure, play, Number(next), -1);
      if (told?.refused) return refuse(told.refused);
      digits = next;
    }
    $('runner-display').textContent = digits;
    showVerdict(null);
  }

  function record() {
    if (digits === '') return;
    const display = Number(digits);
    const before = recordedReading();
    const told = call('runner_reading', procedure, play, display, before?.display ?? -1);
    if (told === null) return;
    if (told.refused) return refuse(told.refused);
    journal.read(inputs, current().variant, { play, display, verdict: told.verdict });
    showVerdict(told);
    digits = '';
    replaced = told.replacedText === '' ? null : { play, variant: current().variant, reading: before, text: told.replacedText };
    showReplaced();
    showTally();
    saveRun();
  }

  // Digits typed and not yet recorded are recorded when the play is left.
  function takeDigits() {
    if (digits !== '' && !$('runner-reading').hidden) record();
  }

  function step(delta) {
    const next = play + delta;
    if (data === null || next < 1 || next > current().plays) return;
    takeDigits();
    play = next;
    plays[current().variant] = play;
    show();
    saveRun();
  }

  // The first layout of the screen costs more than the rest of opening it (its fonts at
  // their sizes met for the first time): it is laid out once while the page is idle, out
  // of sight, on the procedure of the settings at hand.
  function warmUp() {
    if (data !== null || !root.hidden) return;
    const opened = call('runner_open');
    if (opened === null || opened.error) return;
    data = opened;
    inputs = opened.inputs;
    procedure = 0;
    play = 1;
    root.classList.add('warming');
    root.hidden = false;
    show();
    $('runner-reading').hidden = false;
    $('runner-judge-info').hidden = false;
    root.getBoundingClientRect();
    root.hidden = true;
    root.classList.remove('warming');
    data = null;
    bridge.runnerClose();
    root.dataset.warmed = '1';
  }

  // A run left open (a reload, a relaunch) opens again where it was.
  const left = runStore.load();
  if (history.state?.runner === true || left?.shown === true) {
    if (open()) {
      if (history.state?.runner !== true) pushEntry();
      root.dataset.warmed = '1';
    } else if (history.state?.runner === true) {
      history.replaceState({ ...history.state, runner: false }, '');
    }
  }
  if (root.dataset.warmed !== '1') {
    if ('requestIdleCallback' in window) requestIdleCallback(warmUp, { timeout: 3000 });
    else setTimeout(warmUp, 500);
  }

  $('runner-start').addEventListener('click', enter);
  $('runner-close').addEventListener('click', close);
  $('runner-next').addEventListener('click', () => step(1));
  $('runner-back').addEventListener('click', () => step(-1));
  $('runner-first').addEventListener('click', () => step(1 - play));
  $('runner-variant').addEventListener('click', () => {
    takeDigits();
    procedure = (procedure + 1) % data.procedures.length;
    play = plays[current().variant];
    show();
    saveRun();
  });
  $('runner-keypad').addEventListener('click', (event) => {
    const button = event.target.closest('button[data-key]');
    if (button) key(button.dataset.key);
  });
  $('runner-replaced-undo').addEventListener('click', () => {
    if (replaced === null) return;
    journal.read(inputs, replaced.variant, replaced.reading);
    replaced = null;
    show();
  });
  const mark = (edit) => {
    journal.setTally(inputs, edit(journal.tally(inputs)));
    showTally();
  };
  $('runner-tally-hit').addEventListener('click', () => {
    if (judgePlay()) mark((t) => t + '1');
  });
  $('runner-tally-miss').addEventListener('click', () => {
    if (judgePlay()) mark((t) => t + '0');
  });
  $('runner-tally-undo').addEventListener('click', () => mark((t) => t.slice(0, -1)));

  // The focus stays in the mode: Tab from its last control goes to its first.
  function holdFocus(event) {
    const controls = [...root.querySelectorAll('button, [tabindex="0"]')].filter((e) => !e.disabled && !e.closest('[hidden]'));
    if (controls.length === 0) return;
    const [first, last] = [controls[0], controls.at(-1)];
    const inside = root.contains(document.activeElement);
    if (event.shiftKey && (!inside || document.activeElement === first)) {
      event.preventDefault();
      last.focus();
    } else if (!event.shiftKey && (!inside || document.activeElement === last)) {
      event.preventDefault();
      first.focus();
    }
  }
  document.addEventListener('keydown', (event) => {
    if (data === null || root.hidden) return;
    if (event.key === 'Tab') holdFocus(event);
  });
  root.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') close();
    else if (/^[0-9]$/.test(event.key) && !$('runner-reading').hidden) key(event.key);
    else if (event.key === 'Enter' && digits !== '') {
      event.preventDefault();
      record();
    }
  });
  // A mark made in the panel under the report shows here too.
  journal.onChange(() => {
    if (data !== null && !root.hidden) showTally();
  });
  return { close, isOpen: () => data !== null };
}
