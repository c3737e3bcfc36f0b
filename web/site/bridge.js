// Every call into the compiled program (web/main_web.cpp), in one place: the page's other
// modules hand it numbers and bytes and get back texts and the objects of the program's
// JSON, never an address in its memory. A text is valid until the next call that returns
// one; each is copied out here at once.
export function createBridge(reelbo) {
  // A text the program returned at address at (UTF-8), or null for none.
  const text = (at) => (at === 0 ? null : reelbo.UTF8ToString(at));
  const json = (at) => (at === 0 ? null : JSON.parse(reelbo.UTF8ToString(at)));
  const withPath = (name, path) => reelbo.ccall(name, 'number', ['string'], [path]);

  return {
    // Puts bytes into the program's files under path; false when its memory cannot hold
    // them.
    putFile(path, bytes) {
      const at = reelbo._malloc(Math.max(bytes.length, 1));
      if (at === 0) return false;
      try {
        reelbo.HEAPU8.set(bytes, at);
        return reelbo.ccall('reelbo_put_file', 'number', ['string', 'number', 'number'], [path, at, bytes.length]) === 1;
      } finally {
        reelbo._free(at);
      }
    },
    // Says that a file could not be put in (no memory), as the program says it.
    showNoMemory: () => reelbo._reelbo_show_no_memory(),
    removeFile: (path) => reelbo.ccall('reelbo_remove_file', null, ['string'], [path]),

    // The dialog and its events.
    start: () => reelbo._reelbo_start(),
    clicked: (id) => reelbo._reelbo_clicked(id),
    editChanged: (id) => reelbo._reelbo_edit_changed(id),
    editLeft: (id) => reelbo._reelbo_edit_left(id),
    spinStep: (spinId, delta) => reelbo._reelbo_spin_step(spinId, delta),
    presetPicked: (position) => reelbo._reelbo_preset_picked(position),
    store: () => reelbo._reelbo_store(),
    pageHidden: (closing) => reelbo._reelbo_page_hidden(closing ? 1 : 0),

    // A preset file at path: its entries (-1: it cannot be loaded), and putting it in use
    // (true when it is).
    presetEntries: (path) => withPath('reelbo_preset_entries', path),
    // The bytes of a chosen preset file worth reading: one past the most the program reads.
    presetBytesWanted: () => reelbo._reelbo_preset_bytes_max() + 1,
    replacePresets: (path) => withPath('reelbo_replace_presets', path) === 1,

    // Texts out: the whole report, the procedure's chart (SVG) for a width in CSS pixels.
    report: () => text(reelbo._reelbo_report()),
    chart: (widthPx) => text(reelbo._reelbo_chart(widthPx)),

    // The judge panel: the selected entry's key and the picture of the rules (SVG); its
    // texts for a tally and prior take texts in (records.js callWithTexts).
    judgeEntry: () => text(reelbo._reelbo_judge_entry()),
    judgeOc: () => text(reelbo._reelbo_judge_oc()),

    // The inputs a play record is kept under, as the controls stand.
    recordInputs: () => json(reelbo._reelbo_record_inputs()),

    // The guided mode.
    runnerOpen: () => json(reelbo._reelbo_runner_open()),
    runnerPlay: (p, play) => json(reelbo._reelbo_runner_play(p, play)),
    // previous: the display the play's reading replaces, or -1.
    runnerReading: (p, play, display, previous) => json(reelbo._reelbo_runner_reading(p, play, display, previous)),
    // The tally's count as the page shows it.
    tallyText: (hits, trials) => text(reelbo._reelbo_tally_text(hits, trials)),
    runnerClose: () => reelbo._reelbo_runner_close(),
  };
}
