// The guided mode (実戦モード): one screen per play of a BIG-end procedure, a keypad for the
// credit display read, and the tally at hand. The plays were walked when the mode opened
// (web/runner.cpp); a tap only looks one up. Readings go into the current play record.
import { showMessage } from './page.js';

const $ = (id) => document.getElementById(id);

export function createRunner(bridge, journal, tally) {
  const root = $('runner');
  const calls = { runner_open: bridge.runnerOpen, runner_play: bridge.runnerPlay, runner_reading: bridge.runnerReading };
  const call = (name, ...args) => calls[name](...args);
  let data = null;
  let procedure = 0;
  let play = 1;
  let digits = '';
  let inputs = null;
  let wakeLock = null;
  let opener = null;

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

  function open() {
    const opened = call('runner_open');
    if (opened === null) return;
    if (opened.error) {
      showMessage(opened.error);
      return;
    }
    data = opened;
    inputs = opened.inputs;
    procedure = 0;
    play = 1;
    opener = document.activeElement;
    root.hidden = false;
    document.body.classList.add('running');
    keepAwake();
    show();
    $('runner-next').focus();
  }

  function close() {
    if (data === null) return;
    data = null;
    bridge.runnerClose();
    root.hidden = true;
    document.body.classList.remove('running');
    wakeLock?.release().catch(() => {});
    wakeLock = null;
    opener?.focus?.();
  }

  const current = () => data.procedures[procedure];
  // The reading of this play kept in the current record, when it is of this procedure.
  function recordedReading() {
    const r = journal.current(inputs);
    if (r === null || r.variant !== current().variant) return null;
    return r.readings.find((x) => x.play === play) ?? null;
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
    other.textContent = p.variant === 'drop' ? 'CRを落とさない手順へ' : 'CRを落とす手順へ';
    $('runner-play').textContent = `${play}P目`;
    const progress = $('runner-progress');
    progress.max = p.judgePlay;
    progress.value = Math.min(play, p.judgePlay);
    $('runner-to-judge').textContent = info.toJudge > 0 ? `判別Pまであと${info.toJudge}P` : `判別P（${p.judgePlay}P目）以降`;
    $('runner-action').textContent = info.action;
    $('runner-next-action').textContent = info.next === null ? '' : `次：${info.next}`;
    const [first, last] = info.steps;
    const steps = $('runner-steps');
    steps.replaceChildren(...p.steps.slice(first - 1, last).map((line) => Object.assign(document.createElement('li'), { textContent: line.trim() })));
    let judgeText = '';
    if (info.judgeCr !== null) {
      const [low, high] = info.judgeCr;
      judgeText = low === high ? `判別CR=${low}` : `判別CR=${low}～${high}`;
      if (info.startFor.length > 0) judgeText += `　CR=${info.startFor.join(',')}の判別開始`;
    }
    $('runner-judge-info').textContent = judgeText;
    $('runner-reading').hidden = !info.keypad;
    digits = '';
    const kept = info.keypad ? recordedReading() : null;
    $('runner-display').textContent = kept === null ? '' : String(kept.display);
    $('runner-verdict').textContent = kept === null ? '' : call('runner_reading', procedure, play, kept.display).text;
    $('runner-verdict').dataset.verdict = kept?.verdict ?? '';
    $('runner-back').disabled = play <= 1;
    $('runner-next').disabled = play >= p.plays;
    showTally();
  }

  function showTally() {
    const box = $('runner-tally');
    box.hidden = !tally.available();
    if (!box.hidden) $('runner-tally-count').textContent = tally.countText();
  }

  function key(k) {
    if (k === 'del') digits = digits.slice(0, -1);
    else if (k === 'ok') return record();
    else if (digits.length < 2) digits = digits === '0' ? k : digits + k;
    $('runner-display').textContent = digits;
    $('runner-verdict').textContent = '';
    $('runner-verdict').dataset.verdict = '';
  }

  function record() {
    if (digits === '') return;
    const display = Number(digits);
    const told = call('runner_reading', procedure, play, display);
    if (told === null) return;
    journal.read(inputs, current().variant, { play, display, verdict: told.verdict });
    $('runner-verdict').textContent = told.text;
    $('runner-verdict').dataset.verdict = told.verdict;
    digits = '';
  }

  function step(delta) {
    const next = play + delta;
    if (data === null || next < 1 || next > current().plays) return;
    play = next;
    show();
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
    root.classList.add('warming');
    root.hidden = false;
    show();
    $('runner-reading').hidden = false;
    $('runner-tally').hidden = false;
    root.getBoundingClientRect();
    root.hidden = true;
    root.classList.remove('warming');
    data = null;
    bridge.runnerClose();
    root.dataset.warmed = '1';
  }
  if ('requestIdleCallback' in window) requestIdleCallback(warmUp, { timeout: 3000 });
  else setTimeout(warmUp, 500);

  $('runner-start').addEventListener('click', () => open());
  $('runner-close').addEventListener('click', close);
  $('runner-next').addEventListener('click', () => step(1));
  $('runner-back').addEventListener('click', () => step(-1));
  $('runner-variant').addEventListener('click', () => {
    procedure = (procedure + 1) % data.procedures.length;
    play = 1;
    show();
  });
  $('runner-keypad').addEventListener('click', (event) => {
    const button = event.target.closest('button[data-key]');
    if (button) key(button.dataset.key);
  });
  $('runner-tally-hit').addEventListener('click', () => {
    tally.mark('1');
    showTally();
  });
  $('runner-tally-miss').addEventListener('click', () => {
    tally.mark('0');
    showTally();
  });
  $('runner-tally-undo').addEventListener('click', () => {
    tally.undo();
    showTally();
  });
  root.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') close();
    else if (/^[0-9]$/.test(event.key) && !$('runner-reading').hidden) key(event.key);
    else if (event.key === 'Enter' && digits !== '') {
      event.preventDefault();
      record();
    }
  });
  return { close, isOpen: () => data !== null };
}
