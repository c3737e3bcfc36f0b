// The judge-play panel under the report, for a preset entry with judge sub-roles. The
// expected figures are worked out here from the sample's rates and the definitions of
// the criterion and of Wald's test (error rates 0.05 each).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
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
    assert.equal(shown.posterior, `高設定の確率 ${percent(1 / (1 + Math.exp(-llr)))}（事前確率 50%）`);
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

// The reference row of the smallest fixed rule for the sample's rates at the default
// levels (tests/data/stats, computed there with 60-digit decimals).
function designReference() {
  const text = fs.readFileSync(path.join(import.meta.dirname, '..', '..', 'tests', 'data', 'stats', 'role_stats_cases.txt'), 'utf8');
  for (const line of text.split('\n')) {
    const f = line.split(' ');
    if (f[0] === 'design' && Number(f[1]) === a && Number(f[2]) === b && f[3] === '0.05' && f[4] === '0.05') {
      return { n: Number(f[5]), cut: Number(f[6]), errorTarget: Number(f[7]), errorCompared: Number(f[8]) };
    }
  }
  throw new Error('no design row for the sample');
}

const posteriorWith = (llr, prior) => 1 / (1 + Math.exp(-(llr + Math.log(prior / (1 - prior)))));

const priorPanel = (page) => page.evaluate(() => ({
  posterior: document.getElementById('judge-posterior').textContent,
  bayes: document.getElementById('judge-bayes').textContent,
  bayesKind: document.getElementById('judge').dataset.bayes,
  checked: document.querySelector('input[name="judge-prior"]:checked')?.value ?? null,
  typed: document.getElementById('judge-prior-value').value,
  invalid: document.getElementById('judge-prior-value').getAttribute('aria-invalid'),
  design: document.getElementById('judge-design').textContent,
  errorsDesign: document.getElementById('judge-errorsDesign').textContent,
  errorsReport: document.getElementById('judge-errorsReport').textContent,
}));

forEachEngine('the panel names the rule that would be enough, draws the rules and weighs the tally with the prior chosen', async (engine) => {
  const { page, close } = await engine.freshPage();
  try {
    await act(page, ['click', 1021]);
    await act(page, ['pick', 'サンプル機A設定6']);
    const design = designReference();
    let shown = await priorPanel(page);
    assert.equal(shown.design, `誤判定5%以下には ${design.n}回中 ${design.cut}回以上で合格`);
    assert.equal(shown.errorsDesign,
      `この判定の誤判定 高設定を不合格 ${percent(design.errorTarget)}・低設定を合格 ${percent(design.errorCompared)}`);
    assert.match(shown.errorsReport, /^報告の判定の誤判定 高設定を不合格 \d+\.\d%・低設定を合格 \d+\.\d%$/);

    // The picture of the rules is an image that loads.
    await page.waitForFunction(() => {
      const img = document.getElementById('judge-oc');
      return img.complete && img.naturalWidth > 0;
    });

    // The even prior first; three appearances.
    assert.equal(shown.checked, '50');
    await tap(page, 'tally-hit', 3);
    const llr = 3 * hitStep;
    shown = await priorPanel(page);
    assert.equal(shown.posterior, `高設定の確率 ${percent(posteriorWith(llr, 0.5))}（事前確率 50%）`);

    // A hall with few high settings: 10 %.
    await page.tap('input[name="judge-prior"][value="10"]');
    shown = await priorPanel(page);
    assert.equal(shown.checked, '10');
    assert.equal(shown.posterior, `高設定の確率 ${percent(posteriorWith(llr, 0.1))}（事前確率 10%）`);
    assert.equal(shown.bayesKind, 'continue');

    // A typed share: 入力, then 99.5 on the keyboard; a text that is no share leaves it.
    await page.tap('#judge-prior-typed');
    await page.tap('#judge-prior-value');
    await page.keyboard.type('99.5');
    shown = await priorPanel(page);
    assert.equal(shown.checked, 'typed');
    assert.equal(shown.posterior, `高設定の確率 ${percent(posteriorWith(llr, 0.995))}（事前確率 99.5%）`);
    assert.equal(shown.bayes, '事後確率の判定：合格（95%以上）');
    assert.equal(shown.bayesKind, 'pass');
    await page.keyboard.type('9');  // 99.59: still a share
    await page.keyboard.press('Backspace');
    for (let i = 0; i < 4; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('100');
    shown = await priorPanel(page);
    assert.equal(shown.invalid, 'true');
    assert.match(shown.posterior, /（事前確率 10%）$/, 'the last share typed, 10, stays');
    assert.equal(shown.checked, 'typed', 'a typed 10 is no preset choice');

    // Kept with the entry across a reload; another entry has the even prior.
    for (let i = 0; i < 3; ++i) await page.keyboard.press('Backspace');
    await page.keyboard.type('5');
    await reload(page);
    shown = await priorPanel(page);
    assert.equal(shown.checked, 'typed');
    assert.equal(shown.typed, '5');
    assert.equal(shown.posterior, `高設定の確率 ${percent(posteriorWith(llr, 0.05))}（事前確率 5%）`);
    await act(page, ['pick', 'サンプル機A設定5']);
    assert.equal((await priorPanel(page)).checked, '50');
    await act(page, ['pick', 'サンプル機A設定6']);
    assert.equal((await priorPanel(page)).typed, '5');
  } finally {
    await close();
  }
});
