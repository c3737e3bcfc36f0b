// The judge-play panel under the report, for a preset entry with judge sub-roles. The
// expected figures are worked out here from the sample's rates and the definitions of
// the criterion and of Wald's test (error rates 0.05 each).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { acceptPrompts, act, box, forEachEngine, reload, useSite } from './support.mjs';

const site = useSite();

// サンプル機A of the sample preset.dat: ベル 1/4.0 (A) 1/3.2 (B), リプレイ 1/7.3 and 1/6.9.
const a = 1 / 4.0 + 1 / 7.3;  // failing side: the compared setting
const b = 1 / 3.2 + 1 / 6.9;  // passing side: the target setting
const hitStep = Math.log(b / a);
const missStep = Math.log((1 - b) / (1 - a));
const upper = Math.log(0.95 / 0.05);
const lower = Math.log(0.05 / 0.95);
const percent = (p) => `${(100 * p).toFixed(1)}%`;

// P(pass) and P(fail) after n trials at rate p, summed term by term.
function chances(n, p, hiPct, loPct) {
  let pass = 0;
  let fail = 0;
  let term = (1 - p) ** n;  // k = 0
  for (let k = 0; k <= n; ++k) {
    if (100 * k >= hiPct * n) pass += term;
    else if (100 * k <= loPct * n) fail += term;
    term *= ((n - k) / (k + 1)) * (p / (1 - p));
  }
  return { pass, fail };
}

const panel = (page) => page.evaluate(() => {
  const e = document.getElementById('judge');
  const text = (name) => document.getElementById('judge-' + name).textContent;
  return {
    shown: !e.hidden, verdict: e.dataset.verdict, heading: text('heading'), target: text('chancesTarget'),
    compared: text('chancesCompared'), count: text('count'), verdictText: text('verdict'), posterior: text('posterior'),
    remaining: text('remaining'), bar: parseFloat(document.getElementById('judge-bar').style.left),
  };
});

async function tap(page, id, times = 1) {
  for (let i = 0; i < times; ++i) await page.tap('#' + id);
}

forEachEngine('the panel shows the criterion\'s chances and judges a tally at the bounds of the sequential test', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    assert.equal((await panel(page)).shown, false, 'manual input: no panel');
    await act(page, ['click', 1021]);
    await act(page, ['pick', 'サンプル機A設定6']);
    let shown = await panel(page);
    assert.equal(shown.shown, true);

    // The report's criterion: "H%以上なら合格", "L%以下なら不合格", "※最低M回の試行を行う事".
    const report = await box(page);
    const hiPct = Number(/(\d+)%以上なら合格/.exec(report)[1]);
    const loPct = Number(/(\d+)%以下なら不合格/.exec(report)[1]);
    const m = Number(/※最低(\d+)回の試行を行う事/.exec(report)[1]);
    assert.match(shown.heading, new RegExp(`最低${m}回`));
    const high = chances(m, b, hiPct, loPct);
    const low = chances(m, a, hiPct, loPct);
    assert.equal(shown.target, `高設定なら合格 ${percent(high.pass)}・不合格 ${percent(high.fail)}`);
    assert.equal(shown.compared, `低設定なら合格 ${percent(low.pass)}・不合格 ${percent(low.fail)}`);
    assert.equal(shown.verdict, 'continue');
    assert.equal(shown.count, '0回中 0回出現');

    // All appearances: the test passes at the first count whose sum reaches the upper bound.
    const toPass = Math.ceil(upper / hitStep);
    await tap(page, 'tally-hit', toPass - 1);
    shown = await panel(page);
    assert.equal(shown.verdict, 'continue', `${toPass - 1} appearances`);
    assert.match(shown.verdictText, /^継続/);
    assert.match(shown.remaining, /^決まるまで/);
    const llr = (toPass - 1) * hitStep;
    assert.equal(shown.posterior, `高設定の確率 ${percent(1 / (1 + Math.exp(-llr)))}`);
    assert.ok(Math.abs(shown.bar - (100 * (llr - lower)) / (upper - lower)) < 1e-3, 'bar');
    await tap(page, 'tally-hit');
    shown = await panel(page);
    assert.equal(shown.verdict, 'pass', `${toPass} appearances`);
    assert.match(shown.verdictText, /^合格/);
    assert.equal(shown.remaining, '判定済み');
    assert.equal(shown.count, `${toPass}回中 ${toPass}回出現（100.0%）`);
    await tap(page, 'tally-undo');
    assert.equal((await panel(page)).verdict, 'continue', 'undone');

    // Kept per entry across a reload; another entry has its own tally.
    await reload(page);
    assert.equal((await panel(page)).count, `${toPass - 1}回中 ${toPass - 1}回出現（100.0%）`);
    await act(page, ['pick', 'サンプル機A設定5']);
    assert.equal((await panel(page)).count, '0回中 0回出現');

    // All misses: the test fails at the first count whose sum reaches the lower bound.
    const toFail = Math.ceil(lower / missStep);
    await tap(page, 'tally-miss', toFail - 1);
    assert.equal((await panel(page)).verdict, 'continue', `${toFail - 1} misses`);
    await tap(page, 'tally-miss');
    shown = await panel(page);
    assert.equal(shown.verdict, 'fail', `${toFail} misses`);
    assert.match(shown.verdictText, /^不合格/);
    assert.equal(shown.bar, 0);

    acceptPrompts(page);
    await tap(page, 'tally-reset');
    assert.equal((await panel(page)).count, '0回中 0回出現');
    await act(page, ['pick', 'サンプル機A設定6']);
    assert.equal((await panel(page)).count, `${toPass - 1}回中 ${toPass - 1}回出現（100.0%）`);

    // No sub-roles, or manual input: no panel.
    await act(page, ['pick', 'サンプル機D設定2']);
    assert.equal((await panel(page)).shown, false, 'no sub-roles');
    await act(page, ['pick', 'サンプル機A設定6']);
    await act(page, ['click', 1020]);
    assert.equal((await panel(page)).shown, false, 'manual input');
  } finally {
    await close();
  }
});

// 取り消し takes back the last mark, whichever it was.
forEachEngine('取り消し takes back the last mark of a mixed tally', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    await act(page, ['click', 1021]);
    await act(page, ['pick', 'サンプル機A設定6']);
    for (const id of ['tally-hit', 'tally-miss', 'tally-miss', 'tally-undo']) await page.tap('#' + id);
    assert.equal((await panel(page)).count, '2回中 1回出現（50.0%）');
    await reload(page);
    await page.tap('#tally-undo');
    assert.equal((await panel(page)).count, '1回中 1回出現（100.0%）');
  } finally {
    await close();
  }
});
