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

// The keys stored under a prefix (without the page's own prefix); none when storage is
// refused.
export function keys(prefix) {
  try {
    const out = [];
    for (let i = 0; i < localStorage.length; ++i) {
      const key = localStorage.key(i);
      if (key !== null && key.startsWith(PREFIX + prefix)) out.push(key.slice(PREFIX.length));
    }
    return out;
  } catch {
    return [];
  }
}
