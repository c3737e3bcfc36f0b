// What the page keeps, read and written from outside it: the page's IndexedDB database
// ("reelbo", object store "kv"), opened by a script in a page of the same origin. Bytes
// travel as base64.

// Runs in the page: the value under key, { bytes: base64 } for bytes, { value } otherwise
// (null when none).
async function readInPage(key) {
  const db = await new Promise((resolve, reject) => {
    const r = indexedDB.open('reelbo');
    r.onupgradeneeded = () => r.result.createObjectStore('kv');
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  try {
    if (!db.objectStoreNames.contains('kv')) return { value: null };
    const value = await new Promise((resolve, reject) => {
      const r = db.transaction('kv').objectStore('kv').get(key);
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
    });
    if (value instanceof Uint8Array) {
      let binary = '';
      for (const b of value) binary += String.fromCharCode(b);
      return { bytes: btoa(binary) };
    }
    return { value: value === undefined ? null : value };
  } finally {
    db.close();
  }
}

// Runs in the page: puts the value (bytes given as base64) under key.
async function writeInPage(key, value, base64) {
  const db = await new Promise((resolve, reject) => {
    const r = indexedDB.open('reelbo');
    r.onupgradeneeded = () => r.result.createObjectStore('kv');
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  try {
    let stored = value;
    if (base64 !== null) {
      const binary = atob(base64);
      stored = new Uint8Array(binary.length);
      for (let i = 0; i < binary.length; ++i) stored[i] = binary.charCodeAt(i);
    }
    await new Promise((resolve, reject) => {
      const tx = db.transaction('kv', 'readwrite');
      tx.objectStore('kv').put(stored, key);
      // A write of its own, not the page's (storage.js: stamp).
      tx.objectStore('kv').put({ page: 'outside', seq: 0 }, 'stamp');
      tx.oncomplete = resolve;
      tx.onabort = () => reject(tx.error);
    });
  } finally {
    db.close();
  }
}

// The bytes kept under key as a Buffer, or null.
export async function storedBytes(page, key) {
  const got = await page.evaluate(readInPage, key);
  return got.bytes === undefined ? null : Buffer.from(got.bytes, 'base64');
}

// The value kept under key (records, a prior's text), or null.
export async function storedValue(page, key) {
  return (await page.evaluate(readInPage, key)).value ?? null;
}

// Keeps value (a Buffer is kept as bytes) under key.
export function putStored(page, key, value) {
  return value instanceof Buffer ? page.evaluate(writeInPage, key, null, value.toString('base64'))
    : page.evaluate(writeInPage, key, value, null);
}
