// Whether what the player recorded is kept. Every element of class kept-sign shows it:
// 保存済み only once the last write has completed (storage.js), 保存中 until then, 未保存
// when the browser refused it. A refused write is told at once, next to the control that
// made it; what it held stays on the page and is written again until it is kept.
import * as storage from './storage.js';
import { showMessage } from './page.js';

export const REFUSED = '（ブラウザの保存領域がいっぱいか、保存を拒まれました）';
const TEXT = { kept: '✓ 保存済み', pending: '保存中…', failed: '未保存' };

export function createKeptSigns() {
  let told = false;
  function show({ pending, failed }) {
    const now = pending ? (failed ? 'failed' : 'pending') : 'kept';
    for (const sign of document.querySelectorAll('.kept-sign')) {
      if (sign.dataset.state === now) continue;
      sign.dataset.state = now;
      sign.textContent = TEXT[now];
    }
    if (now === 'kept') told = false;
    if (now !== 'failed' || told) return;
    told = true;
    showMessage(`保存できませんでした${REFUSED}。保存できるまで、画面の記録はこのページにだけあります。`);
  }
  storage.onState(show);
  show(storage.state());
}
