// A new build of the site replaces the one the service worker cached, file for file, even
// where the server lets the browser keep its files for a day (as static hosts do).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { appendFileSync, cpSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import { PHONE, SITE, launchBrowser, listEntries, listedEntries, openPage, reload } from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const UPLOAD = path.join(here, 'data', 'upload.dat');
const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json', '.dat': 'application/octet-stream',
};

// Serves dir on 127.0.0.1 with a day's freshness for every file.
function serve(dir) {
  const server = createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    try {
      const bytes = readFileSync(path.join(dir, path.normalize(name)));
      response.writeHead(200, {
        'Content-Type': TYPES[path.extname(name)] ?? 'application/octet-stream',
        'Cache-Control': 'public, max-age=86400',
      });
      response.end(bytes);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// A new build of the site in dir: another preset.dat, a WebAssembly module with another
// custom section at its end (still a valid module), and sw.js written anew by the build's
// own script from the files.
function deployNewBuild(dir) {
  cpSync(UPLOAD, path.join(dir, 'preset.dat'));
  const name = Buffer.from('reelbo.build');
  const payload = Buffer.from('2');
  appendFileSync(path.join(dir, 'reelbo.wasm'), Buffer.concat([Buffer.from([0, name.length + 1 + payload.length, name.length]), name, payload]));
  const files = readFileSync(path.join(SITE, 'sw.js'), 'utf8').match(/'\.\/[^']+'/g).map((s) => s.slice(3, -1));
  execFileSync('cmake', [`-DSITE=${dir}`, `-DTEMPLATE=${path.join(here, '..', 'site', 'sw.js.in')}`,
    `-DFILES=${files.join(',')}`, '-P', path.join(here, '..', 'service-worker.cmake')]);
}

const cacheName = (dir) => /const CACHE = '([^']+)'/.exec(readFileSync(path.join(dir, 'sw.js'), 'utf8'))[1];
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');

let dir;
let server;
let browser;
before(async () => {
  dir = mkdtempSync(path.join(tmpdir(), 'reelbo-site-'));
  cpSync(SITE, dir, { recursive: true });
  server = await serve(dir);
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
  rmSync(dir, { recursive: true, force: true });
});

test('a new build replaces the cached files, also the WebAssembly module, and leaves other caches of the origin', async () => {
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await browser.createBrowserContext();
  try {
    const page = await openPage(context, url, PHONE);
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      await (await caches.open('another-app')).put('/other', new Response('kept'));
    });
    const oldCache = cacheName(dir);
    await page.waitForFunction((name) => caches.has(name), {}, oldCache);
    assert.deepEqual(await listEntries(page), listedEntries(path.join(SITE, 'preset.dat')));

    deployNewBuild(dir);
    const newCache = cacheName(dir);
    assert.notEqual(newCache, oldCache, 'the new build has a new cache');
    await reload(page);  // the browser finds the new sw.js, which installs and takes over
    await page.waitForFunction(async (name, old) => (await caches.has(name)) && !(await caches.has(old)), { timeout: 10000 },
      newCache, oldCache);
    await reload(page);

    assert.deepEqual(await listEntries(page), listedEntries(UPLOAD), 'the new preset.dat');
    const cachedWasm = await page.evaluate(async (name) => {
      const response = await (await caches.open(name)).match('reelbo.wasm');
      const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
      return [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
    }, newCache);
    assert.equal(cachedWasm, sha256(readFileSync(path.join(dir, 'reelbo.wasm'))), 'the new reelbo.wasm');
    assert.equal(await page.evaluate(async () => (await (await caches.open('another-app')).match('/other'))?.text()), 'kept');
    assert.deepEqual(page.scriptErrors, []);
  } finally {
    await context.close();
  }
});
