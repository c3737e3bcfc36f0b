// The start of the page: the compiled program, its files from the browser's storage (the
// INI file, and the stored preset.dat or else the sample), and the dialog's start on them.
import createReelbo from './reelbo.js';
import { page, setOrigin, showMessage } from './page.js';
import * as storage from './storage.js';
import { createBridge } from './bridge.js';
import { useModule } from './records.js';

// The folder of the program's files.
export const DIR = '/reelbo';

async function presetBytes() {
  const stored = storage.presetFile();
  if (stored) return stored;
  try {
    const response = await fetch('preset.dat');
    if (response.ok) return new Uint8Array(await response.arrayBuffer());
  } catch {
    // no sample: the dialog reports the missing file and goes on with manual input
  }
  return null;
}

// Resolves to the program's bridge (bridge.js) once the dialog has started; a message at start-up is
// shown next to presetFile (it is about the stored preset.dat). A browser that cannot run
// the program is told so, and the promise rejects.
export async function createProgram(presetFile) {
  let reelbo;
  let presets;
  try {
    // The stored files are read while the module compiles.
    [reelbo, presets] = await Promise.all([createReelbo({ page }), storage.open().then(presetBytes)]);
  } catch (error) {
    showMessage(`このブラウザではリール坊を動かせません（${error}）。`);
    throw error;
  }
  const bridge = createBridge(reelbo);
  useModule(reelbo);
  const ini = storage.settings();
  // Stored files are within the bounds the program read them with; memory for them is
  // there at start-up or nowhere.
  for (const [name, bytes] of [['reelbo.ini', ini], ['preset.dat', presets]]) {
    if (bytes && !bridge.putFile(`${DIR}/${name}`, bytes)) throw new Error('no memory for ' + name);
  }
  setOrigin(presetFile);
  bridge.start();
  setOrigin(null);
  return bridge;
}
