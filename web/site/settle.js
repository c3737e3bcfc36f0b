// What stands under the report follows every change of the dialog. The chart and the
// settings' storage (afterPaint) wait until the change has been painted and the input
// that came with it has ended (the finger lifted and its click handled, the key
// released): a tap shows its new report at once, the lift is not held up behind the chart,
// and the changes before then are drawn and stored once. body[data-pending] says that the
// chart and the storage have not followed yet.
//
// An input underway: a pointer pressed, until the click that ends it (or a moment after
// its release, when no click comes: the finger slid off), a key held down, or a press's
// step still to come. A release this page never sees (a menu or a list's pop-up took it,
// or another window) ends a press after a few seconds and a key a second after its last
// repeat.
const INPUT_END_MS = 300;
const PRESS_MAX_MS = 5000;
const KEY_HELD_MS = 1000;

export function createSettling(afterPaint) {
  const whenIdle = window.requestIdleCallback
    ? (task) => requestIdleCallback(task, { timeout: 300 })
    : (task) => setTimeout(task, 50);
  let due = false;
  let waits = false;
  let pressed = -Infinity;
  let lifted = -Infinity;
  const keysHeld = new Set();
  let lastKey = -Infinity;
  let stepsDue = 0;
  let recheck = 0;

  function inputUnderway() {
    const now = performance.now();
    if (keysHeld.size > 0 && now - lastKey >= KEY_HELD_MS) keysHeld.clear();
    return now - pressed < PRESS_MAX_MS || now - lifted < INPUT_END_MS || keysHeld.size > 0 || stepsDue > 0;
  }
  function settle() {
    if (inputUnderway()) {
      waits = true;
      inputEnded();
      return;
    }
    due = false;
    afterPaint();
    delete document.body.dataset.pending;
  }
  function schedule() {
    requestAnimationFrame(() => whenIdle(settle));
  }
  // The work that waited goes ahead once the input has ended; while it waits, it looks
  // again every so often besides, so that it never waits on an end this page misses.
  function inputEnded() {
    if (!waits) return;
    clearTimeout(recheck);
    if (inputUnderway()) {
      recheck = setTimeout(inputEnded, 250);
      return;
    }
    waits = false;
    schedule();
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

  return {
    // The dialog has changed: its after-paint work is due.
    changed() {
      if (due) return;
      due = true;
      document.body.dataset.pending = '';
      schedule();
    },
    // A press's step is to come (the input goes on until it has been made), or has been
    stepDue() {
      ++stepsDue;
    },
    // made; whenNone runs when no other is still to come.
    stepMade(whenNone) {
      if (--stepsDue === 0) whenNone();
      inputEnded();
    },
  };
}
