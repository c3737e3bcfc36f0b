// The dialog on the page: its defaults, and a table of changes whose report box must
// equal reelbo-report's report for the same settings, with the dialog's enabling.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import {
  DESKTOP, PHONE, SAMPLE_PRESETS, act, box, controls, copied, expectedBox, expectedEnabling, forEachEngine, freshPage,
  iniBytes, listEntries, listedEntries, reloadWithIni, useSite,
} from './support.mjs';

const site = useSite();

for (const [name, viewport] of [['phone', PHONE], ['desktop', DESKTOP]]) {
  forEachEngine(`first load at the ${name} viewport shows the defaults and their report`, async (engine) => {
    const { page, close } = await engine.freshPage(viewport);
    try {
      const state = await controls(page);
      assert.equal(await page.title(), 'リール坊4号');
      assert.deepEqual(state.checked, {
        1001: false, 1002: true, 1003: false, 1004: true, 1032: true, 1005: false, 1033: false,
        1034: false, 1021: false, 1020: true, 1026: false,
      });
      for (const [id, text] of Object.entries({ 1009: '100', 1011: '30', 1024: '0', 1006: '256', 1007: '100', 1008: '97' })) {
        assert.equal(state.text[id], text, `edit ${id}`);
      }
      assert.equal(state.text[1005], 'MAX-BETは11P固定');
      for (const [id, label] of Object.entries({
        1001: 'スロガイ式', 1002: 'スロマガ式', 1003: '奇数払い出しの排除', 1004: '払い出しを範囲表示',
        1032: 'クレジットを落とす手順のみ', 1033: 'リセット機のSS判別', 1034: '朝一設定変更判別',
        1021: 'プリセット', 1020: '手動入力', 1026: 'リセット無し', 1019: '最大プレイ数 :', 1023: '判別CR :',
        1037: '±', 1013: '加算値 :', 1014: '判別対象減算値 :', 1015: '比較対象減算値 :', 1012: '保存...',
      })) {
        assert.equal(state.text[id], label, `label of ${id}`);
      }
      const ranges = await page.$$eval('.spin', (spins) => spins.map((s) => [s.id, s.dataset.min, s.dataset.max]));
      assert.deepEqual(ranges.sort(), [
        ['ctl-1010', '1', '999'], ['ctl-1016', '0', '999'], ['ctl-1017', '0', '999'],
        ['ctl-1018', '0', '999'], ['ctl-1025', '1', '50'], ['ctl-1039', '0', '50'],
      ]);
      for (const [id, on] of Object.entries(expectedEnabling({ slogai: false, preset: false, dropOnly: true }))) {
        assert.equal(state.enabled[id], on, `enabled ${id}`);
      }
      assert.equal(state.enabled[1012], true, 'save button');
      assert.deepEqual(await listEntries(page), listedEntries(SAMPLE_PRESETS));
      assert.equal(await box(page), expectedBox([]));
    } finally {
      await close();
    }
  });
}

forEachEngine('the phone layout is one column of large targets; the desktop one has two columns', async (engine) => {
  const background = (page) => page.evaluate(() => getComputedStyle(document.body).backgroundColor);
  let light;
  for (const viewport of [PHONE, DESKTOP]) {
    const { page, close } = await engine.freshPage(viewport);
    try {
      const layout = await page.evaluate(() => {
        const rect = (selector) => document.querySelector(selector).getBoundingClientRect();
        const small = [];
        for (const e of document.querySelectorAll('button:not([hidden]), .choice label, input[type="text"], select, label.button')) {
          const r = e.getBoundingClientRect();
          if (e.closest('[hidden]')) continue;  // not shown
          if (r.height < 44 || (e.tagName === 'BUTTON' && r.width < 44)) small.push(`${e.id || e.textContent} ${r.width}x${r.height}`);
        }
        const sets = document.querySelectorAll('fieldset');
        return {
          small,
          overflow: document.documentElement.scrollWidth - window.innerWidth,
          method: sets[0].getBoundingClientRect().toJSON(),
          machine: sets[1].getBoundingClientRect().toJSON(),
          report: rect('#ctl-1000').toJSON(),
          font: getComputedStyle(document.getElementById('ctl-1000')).fontFamily,
          lang: document.documentElement.lang,
          // The dialog's edits take whole numbers; the judge panel's prior a decimal share.
          numeric: [...document.querySelectorAll('input[type="text"][id^="ctl-"]')].every((e) => e.inputMode === 'numeric'),
          decimal: document.getElementById('judge-prior-value').inputMode === 'decimal',
        };
      });
      assert.deepEqual(layout.small, [], 'targets under 44 px');
      assert.ok(layout.overflow <= 0, 'no sideways scrolling of the page');
      assert.equal(layout.lang, 'ja');
      assert.ok(layout.numeric, 'numeric keyboard for every edit');
      assert.ok(layout.decimal, 'a keyboard with the decimal point for the prior');
      assert.match(layout.font, /monospace/);
      assert.ok(layout.method.bottom <= layout.machine.top, 'method above machine data');
      light = await background(page);
      if (viewport === PHONE) {
        assert.ok(layout.machine.bottom <= layout.report.top, 'report below the inputs');
      } else {
        assert.ok(layout.report.left >= layout.machine.right, 'report beside the inputs');
      }
    } finally {
      await close();
    }
  }
  const dark = await engine.freshPage(DESKTOP, { dark: true });
  try {
    assert.notEqual(await background(dark.page), light, 'a dark variant');
  } finally {
    await dark.close();
  }
});

// Each case starts from the defaults. args: the settings for reelbo-report; texts: the
// edits' texts afterwards (repairs); flags of the enabling rules follow from args.
const changes = [
  { name: 'the Slogai method', actions: [['click', 1001]], args: ['bSlogai=1'] },
  {
    name: 'the Slogai options and plays',
    actions: [['click', 1001], ['click', 1003], ['click', 1004], ['type', 1009, '250']],
    args: ['bSlogai=1', 'bEven=1', 'bScope=0', 'uMax=250'],
  },
  {
    name: 'a Slogai table above the display limit is cut with the notice',
    actions: [['click', 1001], ['click', 1004], ['type', 1009, '999']],
    args: ['bSlogai=1', 'bScope=0', 'uMax=999'],
  },
  { name: 'letters in the plays are repaired', actions: [['click', 1001], ['type', 1009, 'abc'], ['leave', 1009]], args: ['bSlogai=1'], texts: { 1009: '100' } },
  { name: 'an add value above its range is repaired', actions: [['type', 1006, '1000'], ['leave', 1006]], args: [], texts: { 1006: '256' } },
  { name: 'full-width digits are no number', actions: [['type', 1006, '３００'], ['leave', 1006]], args: [], texts: { 1006: '256' } },
  { name: 'an empty judge credit is repaired', actions: [['type', 1011, ''], ['leave', 1011]], args: [], texts: { 1011: '30' } },
  { name: 'a negative range is repaired', actions: [['type', 1024, '-1'], ['leave', 1024]], args: [], texts: { 1024: '0' } },
  { name: 'judge credit and range', actions: [['type', 1011, '50'], ['type', 1024, '3']], args: ['uCR=50', 'uRange=3'] },
  {
    name: 'steppers step within the ranges',
    actions: [['step', 1018, 1], ['step', 1025, -1], ['step', 1039, -1], ['step', 1016, 1]],
    args: ['uAdd=257', 'uCR=29', 'uHigh=101'],
    texts: { 1006: '257', 1011: '29', 1024: '0', 1007: '101' },
  },
  {
    name: 'a stepper starts from the last valid value of a bad text',
    actions: [['type', 1011, '5x'], ['step', 1025, 1]],
    args: ['uCR=31'],
    texts: { 1011: '31' },
  },
  { name: 'MAX-BET fixed once drop-only is off', actions: [['click', 1032], ['click', 1005]], args: ['bResetOO=0', 'bFixedMB=1'] },
  { name: 'the MAX-BET box is disabled while drop-only is on', actions: [['click', 1005]], args: [] },
  { name: 'SS and morning procedures', actions: [['click', 1032], ['click', 1033], ['click', 1034]], args: ['bResetOO=0', 'bResetSS=1', 'bMorning=1'] },
  {
    name: 'manual machine values',
    actions: [['type', 1006, '300'], ['type', 1007, '120'], ['type', 1008, '110']],
    args: ['uAdd=300', 'uHigh=120', 'uLow=110'],
  },
  { name: 'equal subtract values give the message and no save', actions: [['type', 1008, '100']], args: ['uLow=100'], save: false },
  { name: 'a no-reset machine with the Slogai method', actions: [['click', 1026], ['click', 1001]], args: ['bNoReset=1', 'bSlogai=1'], save: false },
  { name: 'a no-reset machine with the Slomaga method', actions: [['click', 1026]], args: ['bNoReset=1'] },
];

describe('changes regenerate the report as reelbo-report writes it', () => {
  for (const change of changes) {
    forEachEngine(change.name, async (engine) => {
      const { page, close } = await engine.freshPage(PHONE);
      try {
        for (const action of change.actions) await act(page, action);
        const state = await controls(page);
        for (const [id, text] of Object.entries(change.texts ?? {})) assert.equal(state.text[id], text, `edit ${id}`);
        assert.equal(await box(page), expectedBox(change.args));
        const flags = {
          slogai: change.args.includes('bSlogai=1'),
          preset: false,
          dropOnly: !change.args.includes('bResetOO=0'),
        };
        for (const [id, on] of Object.entries(expectedEnabling(flags))) assert.equal(state.enabled[id], on, `enabled ${id}`);
        assert.equal(state.enabled[1012], change.save ?? true, 'save button');
      } finally {
        await close();
      }
    });
  }
});

forEachEngine('a test-play list with credit ranges shows ～ as reelbo-report writes it, in the box and in a copy', async (engine) => {
  const { page, context, close } = await engine.freshPage(PHONE);
  try {
    await reloadWithIni(page, iniBytes({ nTestPlay: 30, uLow: 90 }));
    const shown = await box(page);
    assert.equal(shown, expectedBox(['nTestPlay=30', 'uLow=90']));
    assert.match(shown, /^ 12P 1MED2BET 判別CR=29\uFF5E30 ←CR=29の連続開始点\r$/m);
    // Reading the clipboard back needs Chromium's permissions.
    if (engine.name === 'chromium') assert.equal(await copied(page, context, site), shown);
  } finally {
    await close();
  }
});

test('text an input method composes is the edit\'s once committed, as in a Win32 edit', async () => {
  const { page, close } = await freshPage(site);
  try {
    const cdp = await page.createCDPSession();
    const value = () => page.$eval('#ctl-1006', (e) => e.value);
    await page.focus('#ctl-1006');
    await page.$eval('#ctl-1006', (e) => e.select());
    for (const text of ['３', '３０']) {
      await cdp.send('Input.imeSetComposition', { text, selectionStart: text.length, selectionEnd: text.length });
      assert.equal(await value(), text, 'composing');
    }
    assert.equal(await box(page), expectedBox([]), 'no change while composing');
    await cdp.send('Input.insertText', { text: '30' });
    assert.equal(await value(), '30');
    assert.equal(await box(page), expectedBox(['uAdd=30']));

    // Full-width digits committed are no number: the last valid value comes back once
    // the edit is left.
    await page.$eval('#ctl-1006', (e) => e.select());
    await cdp.send('Input.imeSetComposition', { text: '４０', selectionStart: 2, selectionEnd: 2 });
    await cdp.send('Input.insertText', { text: '４０' });
    assert.equal(await value(), '４０');
    await page.keyboard.press('Tab');
    assert.equal(await value(), '30');
    assert.equal(await box(page), expectedBox(['uAdd=30']));
  } finally {
    await close();
  }
});

// ↑ and ↓ in a box step its value as the box's ＋ and − do.
forEachEngine('arrow keys step the focused box up and down', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    for (const id of [1011, 1024, 1006, 1007, 1008]) {
      await page.focus(`#ctl-${id}`);
      await page.keyboard.press('ArrowUp');
    }
    await page.focus('#ctl-1011');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    const { text } = await controls(page);
    assert.deepEqual([1011, 1024, 1006, 1007, 1008].map((id) => text[id]), ['29', '1', '257', '101', '98']);
    assert.equal(await box(page), expectedBox(['uCR=29', 'uRange=1', 'uAdd=257', 'uHigh=101', 'uLow=98']));
  } finally {
    await close();
  }
});
