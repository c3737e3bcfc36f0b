// The steppers' −/＋ pressed and held. A press is painted first, the button pressed in;
// its step, with the new report, follows right after that frame (stepping in the press's
// handler held the press's paint back behind the regeneration and the report's new
// lines). body[data-stepping] says that a press's step is still to come.
//
// Held down they repeat: one step at the press, then after 400 ms ten a second, and after
// two seconds of repeating twenty-five a second. The click that ends a press has stepped
// already (a click without a pointer steps in the form's click handler). A lifted button
// looks pressed a moment longer: even the shortest tap shows, and the lift and its click
// have nothing to paint (the button's release is painted once, afterwards).
const REPEAT_DELAY = 400;
const RELEASED_LOOK_MS = 100;

// step(button) makes one step of a stepper's button; settling is the page's createSettling.
export function createStepper(form, step, settling) {
  let held = null;

  function stepAfterPaint(button) {
    settling.stepDue();
    document.body.dataset.stepping = '';
    document.body.dataset.pending = '';
    requestAnimationFrame(() => setTimeout(() => {
      step(button);
      settling.stepMade(() => delete document.body.dataset.stepping);
    }, 0));
  }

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
      step(button);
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
}
