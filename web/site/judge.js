// The judge-play panel under the report: the page keeps the tally (one mark a trial, "1"
// for an appearance, "0" for none) per preset entry; the texts come from the C++ side.
import * as storage from './storage.js';

export function createJudgePanel(reelbo) {
  const panel = document.getElementById('judge');
  let key = null;
  const marks = () => storage.loadText('tally.' + key) ?? '';

  function show() {
    const entry = reelbo._reelbo_judge_entry();
    if (entry === 0) {
      key = null;
      panel.hidden = true;
      return;
    }
    key = reelbo.UTF8ToString(entry);
    const tally = marks();
    const hits = tally.split('1').length - 1;
    const texts = JSON.parse(reelbo.UTF8ToString(reelbo._reelbo_judge_panel(hits, tally.length)));
    for (const [name, value] of Object.entries(texts)) {
      const e = document.getElementById('judge-' + name);
      if (e && typeof value === 'string') e.textContent = value;
    }
    panel.dataset.verdict = texts.verdictKind;
    document.getElementById('judge-bar').style.left = `${100 * texts.bar}%`;
    panel.hidden = false;
  }

  function change(edit) {
    if (key === null) return;
    storage.saveText('tally.' + key, edit(marks()));
    show();
  }

  document.getElementById('tally-hit').addEventListener('click', () => change((m) => m + '1'));
  document.getElementById('tally-miss').addEventListener('click', () => change((m) => m + '0'));
  document.getElementById('tally-undo').addEventListener('click', () => change((m) => m.slice(0, -1)));
  document.getElementById('tally-reset').addEventListener('click', () => {
    if (window.confirm('この機種・設定の集計を消しますか？')) change(() => '');
  });
  return { show };
}
