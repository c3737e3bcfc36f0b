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

// The report's text as the page shows it: the Shift-JIS bytes decoded, cut as the
// report box cuts a report above 10000 bytes.
export function expectedBox(args) {
  const result = runReport([...args, '--sjis']);
  if (result.status !== 0) return result.stderr.replace(/\r?\n$/, '');
  return decodeSjis(displayCut(result.stdout));
}

const NOTICE = Buffer.from('\r\n\x81\xa6\x88\xc8\x89\xba\x8f\xc8\x97\xaa\r\n\x81\x69\x83\x74\x83\x40\x83\x43\x83\x8b\x82\xc9\x82\xcd\x95\xdb\x91\xb6\x82\xb3\x82\xea\x82\xdc\x82\xb7\x81\x6a', 'latin1');

// The display cut, written out independently of the program's: at most 10000 bytes, cut
// after the last LF that leaves room for the notice.
function displayCut(bytes) {
  if (bytes.length <= 10000) return bytes;
  const limit = Math.min(10000, bytes.length - NOTICE.length);
  const lf = bytes.subarray(0, limit).lastIndexOf(0x0a);
  return Buffer.concat([lf >= 0 ? bytes.subarray(0, lf + 1) : Buffer.alloc(0), NOTICE]);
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
// once, as a paste does), ['step', spinId, ±1], ['pick', entry text].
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

export const messages = (page) => page.$$eval('#errors .error p', (ps) => ps.map((p) => p.textContent));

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
