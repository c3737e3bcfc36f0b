// Shared by the browser tests: the site's server, the browsers, the page and the native
// reelbo-report whose output the page's texts are compared with.
//
// A scenario for every engine (Chromium, Firefox ESR, WebKitGTK) is written once:
//
//   const site = useSite();
//   forEachEngine('what the user sees', async (engine) => {
//     const { page, close } = await engine.freshPage(PHONE);
//     try { ...; await act(page, ['click', 1001]); ... } finally { await close(); }
//   });
//
// Each engine is a subtest; its browser is started on first use and kept for the file.
// The page offers the same few operations in each engine: goto, reload, url, title,
// evaluate, $eval, $$eval, $ (uploadFile), waitForSelector, waitForFunction, tap, click,
// focus, select, keyboard.press/type/sendCharacter, viewport, screenshot. Anything beyond
// (CDP, browser contexts, permissions) is Chromium's: such a test uses
// forEachEngine(name, fn, { engines: ['chromium'] }) or plain test() with freshPage(site).
// engine.name says which engine runs. A browser that is missing skips its subtest, but
// fails it under CI=true; REELBO_ENGINES=chromium,webkit picks engines. engine.freshPage
// (viewport, { dark: true }) gives a page under a dark colour scheme (a browser of its own
// in Firefox and WebKit). WebKitGTK's phone is 447 px wide (MiniBrowser's narrowest window)
// at a device pixel ratio of 1, and its taps arrive as mouse events; one WebKit page can be
// open at a time.
import { execFileSync, spawn } from 'node:child_process';
import { accessSync, constants, existsSync, mkdtempSync, rmSync } from 'node:fs';
import { createServer, connect } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';
import { newSession, startDriver } from './webdriver.mjs';
import { putStored, storedBytes } from './stored.mjs';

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
// bytes, standard error as text, and the message on it as the page shows it (without
// the program's name the command line puts before it).
export function runReport(args) {
  try {
    const stdout = execFileSync(REPORT, args, { stdio: ['ignore', 'pipe', 'pipe'] });
    return { status: 0, stdout, stderr: '', message: '' };
  } catch (error) {
    if (typeof error.status !== 'number') throw error;
    const stderr = error.stderr.toString('utf8');
    return { status: error.status, stdout: error.stdout, stderr, message: stderr.replace(/^reelbo-report: /, '') };
  }
}

// The report's text as the page shows it: reelbo-report's text (UTF-8, its default), cut
// as the report box cuts a report above 10000 bytes of Shift-JIS.
export function expectedBox(args) {
  const result = runReport(args);
  if (result.status !== 0) return result.message.replace(/\r?\n$/, '');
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

// Puts the INI file in the browser's storage while no page of the dialog is open and
// opens the page again (leaving the page stores its own settings, so setting it from the
// page would not last): the storage is set from the site's icon, a page without scripts.
export async function reloadWithIni(page, bytes) {
  await awayFromPage(page, () => putStored(page, 'ini', bytes));
}

// Leaves the page for the site's icon, runs fn(...args) there (the same origin's storage,
// no script of the page running) and opens the page again.
export function withoutPage(page, fn, ...args) {
  return awayFromPage(page, () => page.evaluate(fn, ...args));
}

// Leaves the page for the site's icon, awaits action() while it is there and opens the
// page again.
export async function awayFromPage(page, action) {
  const url = new URL(await page.url());
  await page.goto(new URL('icon.svg', url).href);
  await page.waitForFunction(() => document.readyState === 'complete' && !document.querySelector('body'), { timeout: LOAD_MS });
  await action();
  url.search = '';
  url.hash = '';
  await page.goto(url.href);
  await page.waitForSelector('body[data-ready="1"]', { timeout: LOAD_MS });
}

// How long a page may take to load and show its first report on a loaded 2-core machine.
export const LOAD_MS = 30000;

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
      if (child.exitCode !== null || child.signalCode !== null) return resolve();
      child.once('exit', () => resolve());
      child.kill();
    }),
  };
}

// --- the browser ---

export function findChromium() {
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
  await page.waitForSelector('body[data-ready="1"]', { timeout: LOAD_MS });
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

// Answers OK to every confirm() the page asks from now on. (A WebKit session does so by
// its capabilities.)
export function acceptPrompts(page) {
  page.on?.('dialog', (dialog) => dialog.accept());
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

// Text put into the focused box at once, as a paste does (one input event). Puppeteer's
// sendCharacter does so in Chromium; elsewhere the editing command of a paste.
export async function paste(page, text) {
  if ((page.engine ?? 'chromium') === 'chromium') {
    await page.keyboard.sendCharacter(text);
  } else {
    await page.evaluate((t) => { document.execCommand('insertText', false, t); }, text);
  }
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
    else await paste(page, value);
  } else if (kind === 'leave') {
    await page.focus(selector);
    await page.keyboard.press('Tab');
  } else if (kind === 'step') {
    const button = `${selector} button[data-step="${value > 0 ? 1 : -1}"]`;
    await (touch ? page.tap(button) : page.click(button));
    await stepped(page);
  } else if (kind === 'pick') {
    await page.select('#ctl-1022', id);  // an option's value is its text
  } else {
    throw new Error(`unknown action ${kind}`);
  }
}

// A page of the site (useSite) in a fresh browser context of Chromium (empty storage, as
// on a first visit); close() checks that the page's scripts raised no error and ends it.
export function freshPage(site, viewport = PHONE) {
  return freshEnginePage(site, 'chromium', viewport);
}

// Reloads the page and waits for its first report again.
export async function reload(page) {
  await page.reload();
  await page.waitForSelector('body[data-ready="1"]', { timeout: LOAD_MS });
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

// Waits until the step of a press on −/＋ has been made (it follows the press's paint).
export const stepped = (page) => page.waitForFunction(() => document.body.dataset.stepping === undefined, { timeout: 10000 });

// Waits until the page has drawn the chart and stored the settings after the last change
// (it does both once the change has been painted).
export const settled = (page) => page.waitForFunction(() => document.body.dataset.pending === undefined, { timeout: 10000 });

// The INI file's bytes in the browser's storage, or null, once the last change is stored.
export const storedIni = (page) => settled(page).then(() => storedBytes(page, 'ini'));

// The bytes of a key's value in an INI file's bytes, or null.
export function iniValue(bytes, key) {
  for (const line of bytes.toString('latin1').split(/\r?\n/)) {
    if (line.startsWith(key + '=')) return Buffer.from(line.slice(key.length + 1), 'latin1');
  }
  return null;
}

// The messages shown, wherever they are.
export const messages = (page) => page.$$eval('.error p', (ps) => ps.map((p) => p.textContent));

// --- the engines ---

export const ENGINES = (process.env.REELBO_ENGINES ?? 'chromium,firefox,webkit').split(',').filter((e) => e !== '');
const IN_CI = /^(1|true)$/i.test(process.env.CI ?? '');

function executable(names) {
  for (const name of names) {
    if (name.includes('/')) {
      try {
        accessSync(name, constants.X_OK);
        return name;
      } catch {
        continue;
      }
    }
    for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  return null;
}

export const FIREFOX = () => executable([process.env.REELBO_FIREFOX ?? 'firefox-esr', 'firefox'].filter(Boolean));
const WEBKIT_DRIVER = () => executable([process.env.REELBO_WEBKIT_DRIVER ?? 'WebKitWebDriver']);
const MINIBROWSER = () => executable([process.env.REELBO_MINIBROWSER ?? '',
  '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/lib/aarch64-linux-gnu/webkit2gtk-4.1/MiniBrowser',
  '/usr/libexec/webkit2gtk-4.1/MiniBrowser'].filter(Boolean));

// Headless Firefox (ESR) driven by puppeteer over WebDriver BiDi; a fresh profile.
// dark: under a dark colour scheme (Firefox takes it from a preference only).
async function launchFirefox({ dark = false } = {}) {
  const firefox = FIREFOX();
  if (!firefox) return null;
  const extraPrefsFirefox = dark ? { 'layout.css.prefers-color-scheme.content-override': 0 } : {};
  return puppeteer.launch({ browser: 'firefox', executablePath: firefox, headless: true, protocolTimeout: 120000, extraPrefsFirefox });
}

// WebKitGTK: WebKitWebDriver, which starts a MiniBrowser (an ephemeral profile) for each
// session. It needs an X display (scripts/test-web.sh starts Xvfb).
async function launchWebKit() {
  const driver = WEBKIT_DRIVER();
  const binary = MINIBROWSER();
  if (!driver || !binary) return null;
  if (!process.env.DISPLAY) throw new Error('WebKitGTK needs an X display: set DISPLAY (scripts/test-web.sh starts Xvfb)');
  const server = await startDriver(driver, await freePort());
  return {
    webdriver: true,
    newPage: (options = {}) => newSession(server.url, {
      unhandledPromptBehavior: 'accept',  // as acceptPrompts does in the other engines
      'webkitgtk:browserOptions': { binary, args: ['--automation', ...(options.dark ? ['--dark-mode'] : [])] },
    }),
    close: () => server.stop(),
  };
}

const LAUNCH = {
  chromium: async () => (findChromiumOrNull() ? launchBrowser() : null),
  firefox: () => launchFirefox(),
  'firefox-dark': () => launchFirefox({ dark: true }),
  webkit: launchWebKit,
};

function findChromiumOrNull() {
  try {
    return findChromium();
  } catch {
    return null;
  }
}

// A page of the site in a fresh profile of the engine (empty storage, as on a first visit);
// close() checks that the page's scripts raised no error and ends the page's profile.
// options.dark: the page as under a dark colour scheme of the system; options.url: the
// page's address when not the site's.
async function freshEnginePage(site, name, viewport, options = {}) {
  const url = options.url ?? site.server.url;
  const browser = await site.browserOf(options.dark && name === 'firefox' ? 'firefox-dark' : name);
  if (!browser.webdriver) {
    const context = await browser.createBrowserContext();
    const page = await openPage(context, url, viewport);
    page.engine = name;
    if (options.dark && name === 'chromium') await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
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
  const page = await browser.newPage(options);
  page.engine = name;
  try {
    await page.setViewport(viewport);
    await page.goto(url);
    await page.waitForSelector('body[data-ready="1"]', { timeout: LOAD_MS });
  } catch (error) {
    await page.close();
    throw error;
  }
  return {
    page,
    context: null,
    close: async () => {
      const errors = await page.errors();
      await page.close();
      if (errors.length > 0) throw new Error(`errors of the page: ${errors.join('; ')}`);
    },
  };
}

// Serves the site before a test file's tests and ends it after them; the browsers are
// started on first use (site.browserOf(engine)) and ended after the tests: site.server,
// and site.browser, Chromium's.
let currentSite = null;
export function useSite() {
  const site = {};
  const browsers = new Map();
  site.browserOf = (name) => {
    if (!browsers.has(name)) browsers.set(name, LAUNCH[name]());
    return browsers.get(name);
  };
  before(async () => {
    site.server = await startServer();
    if (ENGINES.includes('chromium')) site.browser = await site.browserOf('chromium');
  });
  after(async () => {
    for (const browser of browsers.values()) await (await browser.catch(() => null))?.close();
    await site.server?.stop();
  });
  currentSite = site;
  return site;
}

// Runs the scenario fn(engine) once per engine, each a subtest of the test name; engine
// has name and freshPage(viewport). options.engines limits the engines.
export function forEachEngine(name, fn, options = {}) {
  const site = currentSite;
  if (!site) throw new Error('forEachEngine needs useSite() first');
  const engines = (options.engines ?? ['chromium', 'firefox', 'webkit']).filter((e) => ENGINES.includes(e));
  test(name, async (t) => {
    for (const engineName of engines) {
      await t.test(engineName, async (st) => {
        const browser = await site.browserOf(engineName);
        if (!browser) {
          if (IN_CI) throw new Error(`no ${engineName} browser installed (scripts/packages.sh installs it)`);
          st.skip(`no ${engineName} browser`);
          return;
        }
        await fn({
          name: engineName,
          freshPage: (viewport = PHONE, pageOptions) => freshEnginePage(site, engineName, viewport, pageOptions),
        });
      });
    }
  });
}
