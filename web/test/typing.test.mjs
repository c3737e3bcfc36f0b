// Numbers typed into the boxes as a player types them on a phone: tap, clear, type, leave,
// with real key presses, in every engine.
// The report follows every whole number typed and waits (marked as not current) while a
// box is empty or unfinished; a box left empty gets its last valid value back.
import assert from 'node:assert/strict';
import { PHONE, box, expectedBox, forEachEngine, stepped, useSite } from './support.mjs';

const site = useSite();

const value = (page, id) => page.$eval(`#ctl-${id}`, (e) => e.value);
const current = (page) => page.$eval('#summary-bar', (e) => e.dataset.current);
const summary = (page) => page.$eval('#summary', (e) => e.textContent);

// Every numeric box, a number other than its default, and the settings it stands for.
// Backspace leaves the first digit of the default last, so the report waits with that
// value's report.
const boxes = [
  { id: 1009, key: 'uMax', first: '1', typed: '250', slogai: true },
  { id: 1011, key: 'uCR', first: '3', typed: '25' },
  { id: 1024, key: 'uRange', first: '0', typed: '3' },
  { id: 1006, key: 'uAdd', first: '2', typed: '300' },
  { id: 1007, key: 'uHigh', first: '1', typed: '120' },
  { id: 1008, key: 'uLow', first: '9', typed: '90' },
];

async function tap(page, selector) {
  await (page.viewport()?.hasTouch ? page.tap(selector) : page.click(selector));
  await stepped(page);
}

for (const c of boxes) {
  forEachEngine(`box ${c.id}: tap, End, Backspace ×4, type ${c.typed}, Tab gives ${c.typed}`, async (engine) => {
    const { page, close } = await engine.freshPage(PHONE);
    try {
      const method = c.slogai ? ['bSlogai=1'] : [];
      if (c.slogai) await tap(page, '#ctl-1001');
      await tap(page, `#ctl-${c.id}`);
      await page.keyboard.press('End');
      for (let i = 0; i < 4; ++i) await page.keyboard.press('Backspace');
      assert.equal(await value(page, c.id), '');
      assert.equal(await box(page), expectedBox([...method, `${c.key}=${c.first}`]), 'the report waits while the box is empty');
      assert.equal(await current(page), 'false');

      await page.keyboard.type(c.typed);
      const args = [...method, `${c.key}=${c.typed}`];
      assert.equal(await value(page, c.id), c.typed);
      assert.equal(await current(page), 'true');
      assert.equal(await box(page), expectedBox(args));
      await page.keyboard.press('Tab');
      assert.equal(await value(page, c.id), c.typed);
      assert.equal(await box(page), expectedBox(args));
    } finally {
      await close();
    }
  });
}

forEachEngine('a tap selects the whole text, so typing replaces it', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    await tap(page, '#ctl-1011');
    await page.keyboard.type('41');
    assert.equal(await value(page, 1011), '41');
    assert.equal(await box(page), expectedBox(['uCR=41']));
    await tap(page, '#ctl-1006');
    await page.keyboard.type('3');
    assert.equal(await value(page, 1006), '3');
  } finally {
    await close();
  }
});

forEachEngine('a box left empty, unfinished or out of range gets its last valid value back', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    // Left by Tab, by Enter (the keyboard's "done") and by a tap elsewhere. The "5" of
    // "51" is a whole number the report follows; 51 is out of range.
    for (const [typed, leave, last] of [['', 'Tab', '30'], ['-', 'Enter', '30'], ['51', 'tap', '5']]) {
      await tap(page, '#ctl-1011');
      if (typed === '') await page.keyboard.press('Backspace');
      else await page.keyboard.type(typed);
      assert.equal(await current(page), 'false', `"${typed}" waits`);
      assert.equal(await box(page), expectedBox([`uCR=${last}`]));
      if (leave === 'tap') await tap(page, '#ctl-1000');
      else await page.keyboard.press(leave);
      assert.equal(await value(page, 1011), last, `"${typed}" left by ${leave}`);
      assert.equal(await current(page), 'true');
      assert.equal(await box(page), expectedBox([`uCR=${last}`]));
    }
    // A stepper steps from the last valid value of a box that waits.
    await tap(page, '#ctl-1006');
    await page.keyboard.press('Backspace');
    await tap(page, '#ctl-1018 button[data-step="1"]');
    assert.equal(await value(page, 1006), '257');
    assert.equal(await box(page), expectedBox(['uCR=5', 'uAdd=257']));
  } finally {
    await close();
  }
});
