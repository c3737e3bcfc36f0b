// The judge-play panel under the report: the tally (one mark a trial, "1" for an
// appearance, "0" for none) is that of the preset entry's current play record
// (journal.js); the texts come from the C++ side.
export function createJudgePanel(reelbo, journal) {
  const panel = document.getElementById('judge');
  let key = null;
  // The inputs of the entry's play records.
  const inputs = () => ({ entry: key, manual: null, method: 'slomaga' });
  const marks = () => journal.tally(inputs());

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
    journal.setTally(inputs(), edit(marks()));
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
    // The tally at hand for the guided mode.
    available: () => key !== null,
    countText: () => document.getElementById('judge-count').textContent,
    mark: (m) => change((t) => t + m),
    undo: () => change((t) => t.slice(0, -1)),
  };
}
