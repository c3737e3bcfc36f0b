// The guided mode (実戦モード) as a player uses it at the machine: taps through a procedure,
// each play's action compared with reelbo-report --plays and the report's own steps; a
// reading at the judge play; one screen without scrolling; the play records kept.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { PHONE, SAMPLE_PRESETS, act, forEachEngine, reload, runReport, useSite, withoutPage } from './support.mjs';
import { storedValue } from './stored.mjs';

useSite();

const ENGINES = { engines: ['chromium', 'webkit'] };

// reelbo-report's plays and report for the settings (KEY=VALUE arguments).
function expected(args, n) {
  const plays = runReport(['--plays', String(n), ...args]);
  assert.equal(plays.status, 0, plays.stderr);
  const lines = plays.stdout.toString('utf8').trim().split('\n').map((l) => JSON.parse(l));
  const report = runReport(args);
  assert.equal(report.status, 0, report.stderr);
  return { lines, report: report.stdout.toString('utf8').replaceAll('\r', '') };
}

// The section of a report whose title holds `variant` text (or the only BIG-end one).
function section(report, variant) {
  const parts = report.split('\n\n').filter((s) => s.startsWith('[BIG終了後設定判別手順'));
  return variant === 'keep' ? parts.find((s) => s.includes('落とさない')) : parts[0];
}

// What the screen of a play says to do, from the play and the report's own fixed steps.
function action(play, text) {
  if (play.procedure === 'drop' && play.play === 1) {
    const [, coins, credit] = /\d\.コインを(\d+)枚投入（CRは(\d+)）/.exec(text);
    return `コイン${coins}枚投入（CRは${credit}）`;
  }
  const bet = /\d\.BIG終了後にBETボタンで(\d+)P消化/.exec(text);
  if (play.procedure === 'keep' && bet && play.play <= Number(bet[1])) return `BETボタン（${play.play}/${bet[1]}）`;
  return play.bet === 3 ? 'BETボタン' : `メダル${play.med}枚投入・${play.bet}枚BET`;
}

const judgePlayOf = (text) => Number(/(\d+)P目以降でCR表示が(\d+)の時/.exec(text)[1]);

function screen(page) {
  return page.evaluate(() => {
    const r = document.getElementById('runner');
    const t = (id) => document.getElementById(id).textContent;
    return {
      shown: !r.hidden,
      play: r.dataset.play,
      judge: r.dataset.judge ?? null,
      action: t('runner-action'),
      next: t('runner-next-action'),
      steps: [...document.querySelectorAll('#runner-steps li')].map((li) => li.textContent),
      judgeInfo: document.getElementById('runner-judge-info').hidden ? '' : t('runner-judge-info'),
      keypad: !document.getElementById('runner-reading').hidden,
      verdict: t('runner-verdict'),
    };
  });
}

// Taps next from play 1 to play `last`, checking every screen against the plays.
async function tapThrough(page, lines, text, last) {
  const judgePlay = judgePlayOf(text);
  // Readings are taken from the earliest judge play of the displays the report lists.
  const keypadFrom = Math.min(...[...text.matchAll(/(\d+)P目以降でCR表示が/g)].map((m) => Number(m[1])));
  for (let i = 1; i <= last; ++i) {
    const s = await screen(page);
    const play = lines[i - 1];
    assert.equal(s.play, String(i));
    assert.equal(s.action, action(play, text), `action of play ${i}`);
    assert.equal(s.next, `次：${action(lines[i], text)}`, `next of play ${i}`);
    assert.equal(s.judge, i >= judgePlay ? '1' : null, `data-judge at play ${i}`);
    // The CR to compare with shows only where a reading is taken.
    let info = '';
    if (play.judgeCr !== null && s.keypad) {
      const [low, high] = play.judgeCr;
      info = low === high ? `判別CR=${low}` : `判別CR=${low}～${high}`;
      if (play.judgeStartFor.length > 0) info += `CR=${play.judgeStartFor.join(',')}の判別開始`;
    }
    assert.equal(s.judgeInfo, info, `judge CR of play ${i}`);
    assert.equal(s.keypad, i >= keypadFrom, `keypad at play ${i}`);
    // The step shown is a step line of the report.
    for (const step of s.steps) assert.ok(text.includes(step), `step "${step}" of play ${i}`);
    if (i < last) await page.tap('#runner-next');
  }
}

forEachEngine('tapping through the default procedure shows each play as --plays and the report say', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    const { lines, report } = expected([], 40);
    const text = section(report, 'drop');
    await page.tap('#runner-start');
    assert.equal((await screen(page)).shown, true);
    assert.equal((await screen(page)).play, '1');
    const first = await screen(page);
    assert.deepEqual(first.steps, ['1.BIG終了後にCRを落とす', '2.コインを32枚投入（CRは29）', '3.そのまま1P消化']);
    await tapThrough(page, lines, text, 24);
    // The back button undoes one play; next goes on again.
    await page.tap('#runner-back');
    assert.equal((await screen(page)).play, '23');
    assert.equal((await screen(page)).judge, null);
    await page.tap('#runner-next');
    assert.equal((await screen(page)).play, '24');
  } finally {
    await close();
  }
}, ENGINES);

forEachEngine('the keep variant shows its BET-button plays one screen each, and a preset entry its own plays', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    await act(page, ['click', 1032]);  // both procedures
    const keep = expected(['bResetOO=0'], 40);
    await page.tap('#runner-start');
    await page.tap('#runner-variant');
    await tapThrough(page, keep.lines.filter((l) => l.procedure === 'keep'), section(keep.report, 'keep'), 24);
    await page.tap('#runner-close');
    assert.equal((await screen(page)).shown, false);

    await act(page, ['click', 1021]);
    await act(page, ['pick', 'サンプル機A設定6']);
    const args = ['bResetOO=0', 'bPreset=1', 'szPreset=サンプル機A設定6', '--presets', SAMPLE_PRESETS];
    const judgePlay = judgePlayOf(section(expected(args, 1).report, 'drop'));
    const preset = expected(args, judgePlay + 1);
    const text = section(preset.report, 'drop');
    await page.tap('#runner-start');
    await tapThrough(page, preset.lines.filter((l) => l.procedure === 'drop'), text, judgePlayOf(text));
  } finally {
    await close();
  }
}, ENGINES);

forEachEngine('a reading at the judge play makes it a judge play and goes into the play record', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    const { lines } = expected([], 200);
    await page.tap('#runner-start');
    for (let i = 1; i < 24; ++i) await page.tap('#runner-next');
    const s = await screen(page);
    assert.equal(s.keypad, true);
    // 24P目以降でCR表示が30の時: a judge play, whose sub-role tells; the display names no setting.
    for (const key of ['3', '0', 'ok']) await page.tap(`#runner-keypad button[data-key="${key}"]`);
    assert.equal((await screen(page)).verdict, '判別P（このプレイで設定差が出ます）');
    // A correction: 31 does not tell before its own judge play, which --plays marks.
    const from = lines.find((l) => l.judgeStartFor.includes(31)).play;
    for (const key of ['3', '1', 'ok']) await page.tap(`#runner-keypad button[data-key="${key}"]`);
    assert.equal((await screen(page)).verdict, `まだ判別できません（CR=31は${from}P目から）`);
    await page.tap('#runner-close');
    // The record keeps the corrected reading, across a reload.
    await reload(page);
    const listed = await page.$$eval('#record-list .record-readings', (ps) => ps.map((p) => p.textContent));
    assert.deepEqual(listed, ['24P CR31:未判別']);
    // Deleted, and back with the undo.
    await page.tap('#record-list .record-delete');
    assert.equal(await page.$$eval('#record-list .record', (rs) => rs.length), 0);
    await page.tap('#record-undo-button');
    assert.deepEqual(await page.$$eval('#record-list .record-readings', (ps) => ps.map((p) => p.textContent)), ['24P CR31:未判別']);
  } finally {
    await close();
  }
}, ENGINES);

for (const viewport of [PHONE, { ...PHONE, width: 320, height: 568 }]) {
  forEachEngine(`the guided mode is one screen at ${viewport.width}x${viewport.height}, next under the thumb`, async (engine) => {
    const { page, close } = await engine.freshPage(viewport);
    try {
      // A preset entry: the keypad and the tally are on the screen too.
      await act(page, ['click', 1021]);
      await act(page, ['pick', 'サンプル機A設定6']);
      await page.tap('#runner-start');
      const text = section(expected(['bPreset=1', 'szPreset=サンプル機A設定6', '--presets', SAMPLE_PRESETS], 1).report, 'drop');
      for (let i = 1; i < judgePlayOf(text); ++i) await page.tap('#runner-next');
      const layout = await page.evaluate(() => {
        const r = document.getElementById('runner');
        // The button's box as laid out: its pressed look (a scale, which the browser's
        // :active may still hold just after the last tap) is no change of the target.
        const nextButton = document.getElementById('runner-next');
        const next = { width: nextButton.offsetWidth, height: nextButton.offsetHeight, top: nextButton.getBoundingClientRect().top };
        const visible = (id) => {
          const e = document.getElementById(id);
          const b = e.getBoundingClientRect();
          return !e.closest('[hidden]') && b.height > 0 && b.bottom <= innerHeight + 0.5;
        };
        return {
          fits: r.scrollHeight <= r.clientHeight + 1 && r.getBoundingClientRect().height <= innerHeight + 0.5,
          next: [next.width, next.height, next.top, innerHeight],
          keypad: visible('runner-record'),
          tally: visible('runner-tally-hit'),
        };
      });
      assert.equal(layout.fits, true, 'no scrolling');
      const [w, h, top, height] = layout.next;
      assert.ok(w >= 64 && h >= 64, `next is ${w}x${h}`);
      assert.ok(top >= (2 * height) / 3, `next starts at ${top} of ${height}`);
      assert.equal(layout.keypad, true, 'keypad on the screen');
      assert.equal(layout.tally, true, 'tally on the screen');
    } finally {
      await close();
    }
  }, ENGINES);
}

forEachEngine('the tally of the judge panel is the current record\'s, and the records file round-trips', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  const dir = mkdtempSync(path.join(tmpdir(), 'reelbo-records-'));
  try {
    await act(page, ['click', 1021]);
    await act(page, ['pick', 'サンプル機A設定6']);
    await page.tap('#runner-start');
    // Marks are taken on the judge play.
    while (await page.$eval('#runner', (r) => r.dataset.judge === undefined)) await page.tap('#runner-next');
    await page.tap('#runner-tally-hit');
    await page.tap('#runner-tally-miss');
    await page.tap('#runner-tally-hit');
    await page.tap('#runner-tally-undo');
    await page.tap('#runner-close');
    assert.equal(await page.$eval('#judge-count', (e) => e.textContent), '2回中 1回出現（50.0%）');
    // A new record starts with an empty tally; the old one stays in the list.
    await page.tap('#record-new');
    assert.equal(await page.$eval('#judge-count', (e) => e.textContent), '0回中 0回出現');
    assert.equal(await page.$$eval('#record-list .record', (rs) => rs.length), 2);
    // The panel's prior, 10 %, goes into the file.
    await page.tap('input[name="judge-prior"][value="10"]');

    // Export: the file the page hands out.
    const exported = await page.evaluate(async () => {
      const made = [];
      const original = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        made.push(blob);
        return original.call(URL, blob);
      };
      document.getElementById('records-export').click();
      URL.createObjectURL = original;
      return made[0].text();
    });
    const doc = JSON.parse(exported);
    assert.equal(doc.format, 'reelbo-records');
    assert.deepEqual(doc.records.map((r) => r.tally).sort(), ['', '10']);
    // reelbo-report reads the same file and judges the same tally as the panel did.
    const file = path.join(dir, 'records.json');
    writeFileSync(file, exported);
    const stats = runReport(['--stats', '--records', file, '--entry', 'サンプル機A設定6', '--presets', SAMPLE_PRESETS]);
    assert.equal(stats.status, 0, stats.stderr);
    const lines = stats.stdout.toString('utf8').trim().split('\n').map((l) => JSON.parse(l).stats);
    assert.deepEqual(lines.map((s) => `${s.tally.hits}/${s.tally.trials}`).sort(), ['0/0', '1/2']);
    assert.deepEqual(doc.priors, { 'サンプル機A設定6': '10' });
    assert.deepEqual(lines.map((s) => s.prior), [0.1, 0.1]);

    // Imported into the page it came from: nothing doubles.
    const input = await page.$('#records-import');
    await input.uploadFile(file);
    await page.waitForFunction(() => document.querySelectorAll('#record-list .record').length === 2);
    assert.equal((await storedValue(page, 'records')).length, 2);
    // A damaged file: a message, nothing changed.
    writeFileSync(file, exported.slice(0, 40));
    await input.uploadFile(file);
    await page.waitForFunction(() => document.querySelectorAll('.error').length > 0);
    assert.equal(await page.$$eval('#record-list .record', (rs) => rs.length), 2);
  } finally {
    rmSync(dir, { recursive: true, force: true });
    await close();
  }
}, ENGINES);

forEachEngine('a tally kept per entry before there were records becomes a record, nothing lost', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  try {
    await withoutPage(page, () => localStorage.setItem('reelbo.tally.サンプル機A設定6', '101'));
    await act(page, ['click', 1021]);
    await act(page, ['pick', 'サンプル機A設定6']);
    assert.equal(await page.$eval('#judge-count', (e) => e.textContent), '3回中 2回出現（66.7%）');
    await page.waitForFunction(() => document.getElementById('judge-kept').dataset.state === 'kept', { timeout: 10000 });
    const stored = [await page.evaluate(() => localStorage.getItem('reelbo.tally.サンプル機A設定6')),
      (await storedValue(page, 'records')).map((r) => [r.entry, r.tally])];
    assert.deepEqual(stored, [null, [['サンプル機A設定6', '101']]]);
  } finally {
    await close();
  }
}, ENGINES);

forEachEngine('an import replaces the page\'s settings only when the player agrees', async (engine) => {
  const { page, close } = await engine.freshPage(PHONE);
  const dir = mkdtempSync(path.join(tmpdir(), 'reelbo-records-'));
  try {
    const exportNow = () => page.evaluate(async () => {
      let made = null;
      const original = URL.createObjectURL;
      URL.createObjectURL = (blob) => {
        made = blob;
        return original.call(URL, blob);
      };
      document.getElementById('records-export').click();
      URL.createObjectURL = original;
      return made.text();
    });
    await act(page, ['type', 1011, '25']);
    const file = path.join(dir, 'cr25.json');
    writeFileSync(file, await exportNow());
    await act(page, ['type', 1011, '30']);
    await act(page, ['leave', 1011]);
    // Declined: the page keeps CR 30.
    page.once('dialog', (dialog) => dialog.dismiss());
    await (await page.$('#records-import')).uploadFile(file);
    await new Promise((resolve) => setTimeout(resolve, 500));
    assert.equal(await page.$eval('#ctl-1011', (e) => e.value), '30');
    // Agreed: the page starts again on the file's settings.
    page.once('dialog', (dialog) => dialog.accept());
    await Promise.all([page.waitForNavigation(), (await page.$('#records-import')).uploadFile(file)]);
    await page.waitForSelector('body[data-ready="1"]');
    assert.equal(await page.$eval('#ctl-1011', (e) => e.value), '25');
  } finally {
    rmSync(dir, { recursive: true, force: true });
    await close();
  }
}, { engines: ['chromium'] });
