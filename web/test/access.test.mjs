// Accessibility of the page in every engine: axe-core's WCAG 2.2 AA and best-practice rules
// in both colour schemes at phone and desktop widths, and what axe does not measure: the
// size of every control a finger uses, focus shown on every control, the numeric boxes'
// names and ranges, the icons and theme colours of a home-screen app.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { DESKTOP, PHONE, act, forEachEngine, iniBytes, reloadWithIni, useSite } from './support.mjs';

const site = useSite();
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const TAGS = ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'];
const VIEWPORTS = [['phone', PHONE], ['desktop', DESKTOP]];

// axe-core's violations on the page as it stands: "rule: targets" per violation.
async function violations(page) {
  const found = await page.evaluate(async (source, tags) => {
    if (!window.axe) (0, eval)(source);
    const result = await window.axe.run(document, { runOnly: { type: 'tag', values: tags }, resultTypes: ['violations'] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, axeSource, TAGS);
  return found;
}

// The judge panel is shown for a preset entry with judge sub-roles: every control is there.
async function showEverything(page) {
  await act(page, ['click', 1021]);
  await act(page, ['pick', 'サンプル機A設定6']);
  await page.waitForFunction(() => !document.getElementById('judge').hidden);
}

forEachEngine('axe-core finds no violation in either colour scheme at phone and desktop widths', async (engine) => {
  for (const dark of [false, true]) {
    for (const [name, viewport] of VIEWPORTS) {
      const { page, close } = await engine.freshPage(viewport, { dark });
      const where = `${name}, ${dark ? 'dark' : 'light'}`;
      try {
        assert.deepEqual(await violations(page), [], `manual input, ${where}`);
        await showEverything(page);
        assert.deepEqual(await violations(page), [], `a preset with the judge panel, ${where}`);
      } finally {
        await close();
      }
    }
  }
});

forEachEngine('every control a finger uses is at least 44×44 CSS px', async (engine) => {
  for (const [name, viewport] of VIEWPORTS) {
    const { page, close } = await engine.freshPage(viewport);
    try {
      await showEverything(page);
      const small = await page.evaluate(() => {
        const shown = (e) => !e.closest('[hidden]') && e.getClientRects().length > 0;
        // A check box or radio button is touched on itself or on its label.
        const area = (e) => {
          const rects = [e, ...(e.labels ?? [])].filter(shown).map((x) => x.getBoundingClientRect());
          const left = Math.min(...rects.map((r) => r.left));
          const right = Math.max(...rects.map((r) => r.right));
          const top = Math.min(...rects.map((r) => r.top));
          const bottom = Math.max(...rects.map((r) => r.bottom));
          return { width: right - left, height: bottom - top };
        };
        const controls = [...document.querySelectorAll('button, select, input, label.button')]
          .filter((e) => e.type !== 'file' && shown(e));
        return controls.map((e) => ({ name: e.id || e.textContent, ...area(e) }))
          .filter((c) => c.width < 44 || c.height < 44)
          .map((c) => `${c.name} ${c.width.toFixed(1)}×${c.height.toFixed(1)}`);
      });
      assert.deepEqual(small, [], name);
    } finally {
      await close();
    }
  }
});

forEachEngine('Tab reaches every control and each shows its focus, the file picker\'s too', async (engine) => {
  const { page, close } = await engine.freshPage(DESKTOP);
  try {
    // The judge panel shown from the settings, not by a tap: no pointer has been used (after
    // one, Firefox shows no focus ring on a box that Tab reaches).
    await reloadWithIni(page, iniBytes({ bPreset: 1, szPreset: Buffer.from('\x83\x54\x83\x93\x83\x76\x83\x8b\x8b\x40\x41\x90\xdd\x92\xe8\x36', 'latin1') }));
    await page.waitForFunction(() => !document.getElementById('judge').hidden);
    // Of a group of radio buttons Tab reaches the checked one (arrow keys choose within it).
    const focusable = await page.evaluate(() => [...document.querySelectorAll('button, select, input, [tabindex]')]
      .filter((e) => !e.disabled && e.tabIndex >= 0 && !e.closest('[hidden]') && (e.getClientRects().length > 0 || e.type === 'file'))
      .filter((e) => e.type !== 'radio' || e.checked)
      .map((e) => e.id || e.textContent));
    const reached = [];
    const unmarked = [];
    for (let i = 0; i < focusable.length + 5 && reached.length < focusable.length; ++i) {
      await page.keyboard.press('Tab');
      const focus = await page.evaluate(() => {
        const e = document.activeElement;
        if (!e || e === document.body) return null;
        // The file input is hidden; its label is the button the user sees.
        const shown = e.type === 'file' ? e.labels[0] : e;
        const style = getComputedStyle(shown);
        const outline = style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2;
        return { name: e.id || e.textContent, marked: outline || style.boxShadow !== 'none' };
      });
      if (focus === null || reached.includes(focus.name)) continue;
      reached.push(focus.name);
      if (!focus.marked) unmarked.push(focus.name);
    }
    assert.deepEqual([...reached].sort(), [...focusable].sort(), 'every control reached by Tab');
    assert.deepEqual(unmarked, [], 'focus shown');
  } finally {
    await close();
  }
});

// An accessible name as the page sets it: aria-labelledby, else aria-label, else the labels.
// The dialog's numeric boxes (the judge panel's prior field is a plain text box).
const names = (page) => page.evaluate(() => Object.fromEntries([...document.querySelectorAll('input[type="text"][id^="ctl-"]')].map((e) => {
  const by = e.getAttribute('aria-labelledby');
  const name = by ? by.split(/\s+/).map((id) => document.getElementById(id).textContent).join(' ')
    : e.getAttribute('aria-label') ?? [...e.labels].map((l) => l.textContent).join(' ');
  return [e.id.slice(4), name.trim()];
})));

const spinStates = (page) => page.evaluate(() => Object.fromEntries([...document.querySelectorAll('input[type="text"][id^="ctl-"]')]
  .map((e) => [e.id.slice(4), [e.getAttribute('role'), e.getAttribute('aria-valuemin'), e.getAttribute('aria-valuemax'), e.getAttribute('aria-valuenow')]])));

forEachEngine('the numeric boxes are spin buttons with their names, ranges and values', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    assert.deepEqual(await names(page), {
      1009: '最大プレイ数 :', 1011: '判別CR :', 1024: '判別CRの幅（±）', 1006: '加算値 :', 1007: '判別対象減算値 :', 1008: '比較対象減算値 :',
    });
    assert.deepEqual(await spinStates(page), {
      1009: ['spinbutton', '1', '999', '100'], 1011: ['spinbutton', '1', '50', '30'], 1024: ['spinbutton', '0', '50', '0'],
      1006: ['spinbutton', '0', '999', '256'], 1007: ['spinbutton', '0', '999', '100'], 1008: ['spinbutton', '0', '999', '97'],
    });
    await act(page, ['type', 1011, '25']);
    await act(page, ['step', 1018, 1]);
    const states = await spinStates(page);
    assert.equal(states[1011][3], '25', 'typed');
    assert.equal(states[1006][3], '257', 'stepped');
  } finally {
    await close();
  }
});

// The width and height in a PNG's header.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

forEachEngine('PNG icons for the home screen and a theme colour per colour scheme', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    const fetched = (url) => page.evaluate(async (u) => {
      const response = await fetch(u);
      return { type: response.headers.get('content-type'), b64: btoa(String.fromCharCode(...new Uint8Array(await response.arrayBuffer()))) };
    }, url);
    const manifest = await page.evaluate(async () => (await fetch(document.querySelector('link[rel="manifest"]').href)).json());
    const icons = [];
    for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
      const { type, b64 } = await fetched(icon.src);
      assert.equal(type, 'image/png', icon.src);
      const [w, h] = pngSize(Buffer.from(b64, 'base64'));
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
      icons.push(`${icon.sizes} ${icon.purpose}`);
    }
    assert.deepEqual(icons.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
    const touch = await fetched(await page.$eval('link[rel="apple-touch-icon"]', (l) => l.href));
    assert.deepEqual(pngSize(Buffer.from(touch.b64, 'base64')), [180, 180]);

    const themes = await page.$$eval('meta[name="theme-color"]', (ms) => ms.map((m) => [m.media, m.content]));
    assert.deepEqual(themes.map(([media]) => media), ['(prefers-color-scheme: light)', '(prefers-color-scheme: dark)']);
    // Each is the colour of the page's header bar in that scheme.
    const header = (p) => p.evaluate(() => getComputedStyle(document.querySelector('header')).backgroundColor);
    const rgb = (hex) => `rgb(${[1, 3, 5].map((i) => parseInt(hex.slice(i, i + 2), 16)).join(', ')})`;
    assert.equal(await header(page), rgb(themes[0][1]), 'light');
    await close();
    const dark = await engine.freshPage(PHONE, { dark: true });
    try {
      assert.equal(await header(dark.page), rgb(themes[1][1]), 'dark');
    } finally {
      await dark.close();
    }
  } catch (error) {
    await close().catch(() => {});
    throw error;
  }
});
