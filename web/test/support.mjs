// Shared by the browser tests: the site's server, the browser, the page and the native
// reelbo-report whose output the page's texts are compared with.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer, connect } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '..', '..');

export const SITE = process.env.REELBO_SITE ?? path.join(root, 'build', 'web', 'site');
export const REPORT = process.env.REELBO_REPORT ?? path.join(root, 'build', 'debug', 'reelbo-report');
export const SAMPLE_PRESETS = path.join(root, 'data', 'preset.dat');

export const PHONE = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const DESKTOP = { width: 1280, height: 900, deviceScaleFactor: 1, isMobile: false, hasTouch: false };

const sjis = new TextDecoder('shift_jis');
export const decodeSjis = (bytes) => sjis.decode(bytes);

// --- reelbo-report ---

// Runs reelbo-report with the arguments; returns its exit status, standard output as
// bytes and standard error as text.
export function runReport(args) {
  try {
    const stdout = execFileSync(REPORT, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    return { status: 0, stdout, stderr: '' };
  } catch (error) {
    if (typeof error.status !== 'number') throw error;
    return { status: error.status, stdout: error.stdout, stderr: error.stderr.toString('utf8') };
  }
}

// The report's text as the page shows it: reelbo-report's text (UTF-8, its default), cut
// as the report box cuts a report above 10000 bytes of Shift-JIS.
export function expectedBox(args) {
  const result = runReport(args);
  if (result.status !== 0) return result.stderr.replace(/\r?\n$/, '');
  const text = result.stdout.toString('utf8');
  const kept = keptLines(runReport([...args, '--sjis']).stdout);
  if (kept === null) return text;
  let end = 0;
  for (let i = 0; i < kept; ++i) end = text.indexOf('\n', end) + 1;
  return text.slice(0, end) + NOTICE;
}

const NOTICE = '\r\n※以下省略\r\n（ファイルには保存されます）';
const NOTICE_BYTES = 2 + 10 + 2 + 26;  // its length in Shift-JIS

// The display cut, written out independently of the program's: at most 10000 bytes, cut
// after the last LF that leaves room for the notice. The number of whole lines kept of the
// Shift-JIS report, or null when it is shown uncut.
function keptLines(bytes) {
  if (bytes.length <= 10000) return null;
  const limit = Math.min(10000, bytes.length - NOTICE_BYTES);
  const lf = bytes.subarray(0, limit).lastIndexOf(0x0a);
  return bytes.subarray(0, lf + 1).filter((b) => b === 0x0a).length;
}

// An INI file of the dialog with the given keys, as bytes: the section リール坊 in
// Shift-JIS, then KEY=VALUE lines (a value given as a Buffer is put in as its bytes).
export function iniBytes(keys) {
  const lines = Object.entries(keys).map(([k, v]) => Buffer.concat([Buffer.from(`${k}=`), Buffer.from(v instanceof Buffer ? v : String(v)), Buffer.from('\r\n')]));
  return Buffer.concat([Buffer.from('[\x83\x8a\x81\x5b\x83\x8b\x96\x56]\r\n', 'latin1'), ...lines]);
}

// Puts the INI file in the browser's storage before the page's scripts run and reloads
// (leaving the page stores its own settings, so setting it from the page would not last).
export async function reloadWithIni(page, bytes) {
  await page.evaluateOnNewDocument((b64) => localStorage.setItem('reelbo.ini', b64), bytes.toString('base64'));
  await reload(page);
}

// --- the server ---

async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const open = await new Promise((resolve) => {
      const socket = connect(port, '127.0.0.1');
      socket.once('connect', () => { socket.destroy(); resolve(true); });
      socket.once('error', () => resolve(false));
    });
    if (open) return;
    if (Date.now() > deadline) throw new Error(`server on port ${port} did not start`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Serves the site with Python's http.server on 127.0.0.1; stop() ends it.
export async function startServer(port) {
  if (!existsSync(path.join(SITE, 'index.html'))) throw new Error(`no site in ${SITE}: build the web preset first`);
  port ??= await freePort();
  const child = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', SITE],
    { stdio: 'ignore' });
  await waitForPort(port, 10000);
  return {
    port,
    url: `http://127.0.0.1:${port}/`,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null) return resolve();
      child.once('exit', () => resolve());
      child.kill();
    }),
  };
}

// --- the browser ---

function findChromium() {
  for (const name of ['REELBO_CHROMIUM', 'CHROMIUM', 'CHROME_PATH']) {
    if (process.env[name]) return process.env[name];
  }
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const exe of ['chromium', 'chromium-browser', 'google-chrome']) {
      const candidate = path.join(dir, exe);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no Chromium found: set REELBO_CHROMIUM');
}

// Headless Chromium with a fresh profile; close() ends it and removes the profile.
export async function launchBrowser() {
  const profile = mkdtempSync(path.join(tmpdir(), 'reelbo-chromium-'));
  const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-dev-shm-usage', `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// --- the page ---

// Opens the page at a viewport and waits for its first report. Uncaught errors of the
// page's scripts are collected in page.scriptErrors.
export async function openPage(browser, url, viewport) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  page.scriptErrors = [];
  page.on('pageerror', (error) => page.scriptErrors.push(String(error)));
  await page.goto(url);
  await page.waitForSelector('body[data-ready="1"]', { timeout: 10000 });
  return page;
}

export const box = (page) => page.$eval('#ctl-1000', (e) => e.textContent);

// --- the dialog's controls ---

export const CHECKABLE = [1001, 1002, 1003, 1004, 1032, 1005, 1033, 1034, 1021, 1020, 1026];
export const EDITS = [1009, 1011, 1024, 1006, 1007, 1008];
export const SPINS = { 1010: 1009, 1025: 1011, 1039: 1024, 1018: 1006, 1016: 1007, 1017: 1008 };

// Every control's check, text and enabled state as the page shows them.
export function controls(page) {
  return page.evaluate(() => {
    const e = (id) => document.getElementById('ctl-' + id);
    const ids = [...document.querySelectorAll('[id^="ctl-"]')].map((x) => Number(x.id.slice(4)));
    const state = { checked: {}, text: {}, enabled: {} };
    for (const id of ids) {
      const x = e(id);
      state.enabled[id] = !(x.disabled === true || x.getAttribute('aria-disabled') === 'true');
      if (x.type === 'checkbox' || x.type === 'radio') {
        state.checked[id] = x.checked;
        state.text[id] = x.labels[0].textContent;
      } else if (x.type === 'text') {
        state.text[id] = x.value;
      } else if (x.tagName === 'SELECT') {
        state.text[id] = x.selectedIndex >= 0 ? x.options[x.selectedIndex].text : '';
      } else {
        state.text[id] = x.textContent;
      }
    }
    return state;
  });
}

export const listEntries = (page) => page.$$eval('#ctl-1022 option', (options) => options.map((o) => o.text));

// The enabling rules of the dialog, written out from its rule table: S the Slogai method,
// P the preset input, D the drop-only procedure.
export function expectedEnabling({ slogai, preset, dropOnly, presetsOffered = true }) {
  const on = {};
  for (const id of [1019, 1009, 1010, 1003, 1004]) on[id] = slogai;
  for (const id of [1023, 1011, 1025, 1037, 1024, 1039, 1032, 1033, 1034]) on[id] = !slogai;
  on[1005] = !slogai && !dropOnly;
  on[1022] = preset;
  for (const id of [1026, 1013, 1006, 1018, 1014, 1007, 1016, 1015, 1008, 1017]) on[id] = !preset;
  on[1021] = presetsOffered;
  for (const id of [1001, 1002, 1020]) on[id] = true;
  return on;
}

// The user's actions: ['click', id], ['type', id, text] (replaces the edit's text at
// once, as a paste does), ['leave', id] (Tab out of the edit), ['step', spinId, ±1],
// ['pick', entry text].
export async function act(page, [kind, id, value]) {
  const selector = `#ctl-${id}`;
  const touch = page.viewport()?.hasTouch;
  if (kind === 'click') {
    await (touch ? page.tap(selector) : page.click(selector));
  } else if (kind === 'type') {
    await page.focus(selector);
    await page.$eval(selector, (e) => e.select());
    if (value === '') await page.keyboard.press('Backspace');
    else await page.keyboard.sendCharacter(value);
  } else if (kind === 'leave') {
    await page.focus(selector);
    await page.keyboard.press('Tab');
  } else if (kind === 'step') {
    const button = `${selector} button[data-step="${value > 0 ? 1 : -1}"]`;
    await (touch ? page.tap(button) : page.click(button));
  } else if (kind === 'pick') {
    await page.select('#ctl-1022', id);  // an option's value is its text
  } else {
    throw new Error(`unknown action ${kind}`);
  }
}

// A page of the site (useSite) in a fresh browser context (empty storage, as on a first
// visit); close() checks that the page's scripts raised no error and ends the context.
export async function freshPage(site, viewport = PHONE) {
  const context = await site.browser.createBrowserContext();
  const page = await openPage(context, site.server.url, viewport);
  return {
    page,
    context,
    close: async () => {
      const errors = page.scriptErrors;
      await context.close();
      if (errors.length > 0) throw new Error(`errors of the page: ${errors.join('; ')}`);
    },
  };
}

// Reloads the page and waits for its first report again.
export async function reload(page) {
  await page.reload();
  await page.waitForSelector('body[data-ready="1"]', { timeout: 10000 });
}

// The entries reelbo-report lists for a preset file.
export function listedEntries(presetFile) {
  const result = runReport(['--list-presets', '--presets', presetFile]);
  if (result.status !== 0) throw new Error(result.stderr);
  return result.stdout.toString('utf8').split(/\r?\n/).filter((line) => line !== '');
}

// The text コピー puts on the clipboard.
export async function copied(page, context, site) {
  await context.overridePermissions(site.server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
  await page.click('#copy');
  return page.evaluate(() => navigator.clipboard.readText());
}

// Waits until the page has drawn the chart and stored the settings after the last change
// (it does both once the change has been painted).
export const settled = (page) => page.waitForFunction(() => document.body.dataset.pending === undefined, { timeout: 10000 });

// The INI file's bytes in the browser's storage, or null, once the last change is stored.
export const storedIni = (page) => settled(page)
  .then(() => page.evaluate(() => localStorage.getItem('reelbo.ini')))
  .then((b64) => (b64 === null ? null : Buffer.from(b64, 'base64')));

// The bytes of a key's value in an INI file's bytes, or null.
export function iniValue(bytes, key) {
  for (const line of bytes.toString('latin1').split(/\r?\n/)) {
    if (line.startsWith(key + '=')) return Buffer.from(line.slice(key.length + 1), 'latin1');
  }
  return null;
}

// The messages shown, wherever they are.
export const messages = (page) => page.$$eval('.error p', (ps) => ps.map((p) => p.textContent));

// Serves the site and starts a browser before a test file's tests, and ends both after
// them: site.server and site.browser.
export function useSite() {
  const site = {};
  before(async () => {
    site.server = await startServer();
    site.browser = await launchBrowser();
  });
  after(async () => {
    await site.browser?.close();
    await site.server?.stop();
  });
  return site;
}
