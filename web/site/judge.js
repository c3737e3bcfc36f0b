// The judge-play panel under the report: the tally (one mark a trial, "1" for an
// appearance, "0" for none) is that of the current play record of the preset entry
// (journal.js); the texts come from the C++ side.
export function createJudgePanel(reelbo, journal) {
  const panel = document.getElementById('judge');
  let inputs = null;
  let count = '';
  const marks = () => journal.tally(inputs);

  function show() {
    const entry = reelbo._reelbo_judge_entry();
    if (entry === 0) {
      inputs = null;
      panel.hidden = true;
      return;
    }
    inputs = { entry: reelbo.UTF8ToString(entry), manual: null, method: 'slomaga' };
    const tally = marks();
    const hits = tally.split('1').length - 1;
    const texts = JSON.parse(reelbo.UTF8ToString(reelbo._reelbo_judge_panel(hits, tally.length)));
    for (const [name, value] of Object.entries(texts)) {
      const e = document.getElementById('judge-' + name);
      if (e && typeof value === 'string') e.textContent = value;
    }
    count = texts.count;
    panel.dataset.verdict = texts.verdictKind;
    document.getElementById('judge-bar').style.left = `${100 * texts.bar}%`;
    panel.hidden = false;
  }

  function change(edit) {
    if (inputs === null) return;
    journal.setTally(inputs, edit(marks()));
    show();
  }

  document.getElementById('tally-hit').addEventListener('click', () => change((m) => m + '1'));
  document.getElementById('tally-miss').addEventListener('click', () => change((m) => m + '0'));
  document.getElementById('tally-undo').addEventListener('click', () => change((m) => m.slice(0, -1)));
  document.getElementById('tally-reset').addEventListener('click', () => {
    if (window.confirm('この記録の集計を消しますか？')) change(() => '');
  });
  return {
    show,
    available: () => inputs !== null,
    countText: () => count,
    mark: (m) => change((t) => t + m),
    undo: () => change((t) => t.slice(0, -1)),
  };
}
