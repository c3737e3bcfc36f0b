// The browser's storage of the page: byte strings (the INI file, preset.dat, each in
// the program's own Shift-JIS bytes) under fixed keys, base64 in localStorage. A browser
// that refuses storage (private mode, full quota) leaves the page working without it.
const PREFIX = 'reelbo.';

export function load(key) {
  try {
    const text = localStorage.getItem(PREFIX + key);
    if (text === null) return null;
    const binary = atob(text);
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  } catch {
    return null;
  }
}

export function save(key, bytes) {
  try {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    localStorage.setItem(PREFIX + key, btoa(binary));
    return true;
  } catch {
    return false;
  }
}

export function remove(key) {
  try {
    localStorage.removeItem(PREFIX + key);
  } catch {
    // nothing stored, nothing to remove
  }
}

// Plain text (ASCII) under a key, or null.
export function loadText(key) {
  try {
    return localStorage.getItem(PREFIX + key);
  } catch {
    return null;
  }
}

export function saveText(key, text) {
  try {
    localStorage.setItem(PREFIX + key, text);
    return true;
  } catch {
    return false;
  }
}

// Where the data is kept, shown in element: this browser's storage, whether the page runs
// as an app from the home screen and whether the browser keeps the storage for good
// (Safari may clear a site's storage after seven days without a visit). Persistence is
// asked for at the user's first action on the page: Firefox asks the user then, Chromium
// and Safari decide by themselves.
export function showPersistence(element) {
  const installed = matchMedia('(display-mode: standalone)').matches || navigator.standalone === true;
  async function update() {
    let persisted = null;
    try {
      persisted = navigator.storage?.persisted ? await navigator.storage.persisted() : null;
    } catch {
      // no answer: shown as unknown
    }
    element.dataset.installed = installed ? '1' : '0';
    element.dataset.persisted = persisted === null ? '' : persisted ? '1' : '0';
    const kept = persisted === null ? '保存が続くかは不明'
      : persisted ? '消されない保存' : 'しばらく開かないと消されることがあります';
    element.textContent = `データの保存先: このブラウザ（${installed ? 'ホーム画面のアプリ' : 'ホーム画面に未追加'}・${kept}）`;
  }
  let asked = false;
  async function ask() {
    if (asked) return;
    asked = true;
    try {
      if (navigator.storage?.persist && !(await navigator.storage.persisted())) await navigator.storage.persist();
    } catch {
      // refused or not offered: the state shown says so
    }
    await update();
  }
  const once = { once: true, capture: true };
  document.addEventListener('pointerdown', ask, once);
  document.addEventListener('keydown', ask, once);
  return update();
}
