// A browser whose profile outlives it, for what must survive the browser's end: launched
// on a profile of its own, killed as a phone's system kills it (SIGKILL to every process
// of the browser, nothing flushed), and launched again on the same profile.
//
//   const browser = persistentBrowser('chromium', site.server.url);
//   let page = await browser.open();  ...  await browser.kill();  page = await browser.open();
//   ... finally: await browser.remove();
//
// Chromium and Firefox only (WebKitGTK's MiniBrowser runs on an ephemeral profile).
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';
import { FIREFOX, LOAD_MS, PHONE, findChromium } from './support.mjs';

function launch(engine, profile) {
  if (engine === 'chromium') {
    const args = ['--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-dev-shm-usage', '--hide-crash-restore-bubble', `--user-data-dir=${profile}`];
    if (process.getuid?.() === 0) args.push('--no-sandbox');
    return puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profile });
  }
  return puppeteer.launch({ browser: 'firefox', executablePath: FIREFOX(), headless: true, protocolTimeout: 120000, userDataDir: profile });
}

// Whether the engine's browser is installed.
export const hasBrowser = (engine) => {
  try {
    return engine === 'chromium' ? Boolean(findChromium()) : Boolean(FIREFOX());
  } catch {
    return false;
  }
};

export function persistentBrowser(engine, url) {
  const profile = mkdtempSync(path.join(tmpdir(), `reelbo-${engine}-kept-`));
  let browser = null;
  return {
    // Launches the browser (again) and opens the page; waits for its first report.
    async open(viewport = PHONE) {
      browser = await launch(engine, profile);
      const page = (await browser.pages())[0] ?? await browser.newPage();
      page.engine = engine;
      page.scriptErrors = [];
      page.on('pageerror', (error) => page.scriptErrors.push(String(error)));
      await page.setViewport(viewport);
      await page.goto(url);
      await page.waitForSelector('body[data-ready="1"]', { timeout: LOAD_MS });
      return page;
    },
    // SIGKILL to the browser's process group (puppeteer starts it as a group of its own).
    async kill() {
      const child = browser.process();
      const gone = child.exitCode !== null || child.signalCode !== null ? Promise.resolve()
        : new Promise((resolve) => child.once('exit', resolve));
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch {
        child.kill('SIGKILL');
      }
      await gone;
      await browser.disconnect().catch(() => {});
      browser = null;
    },
    async remove() {
      if (browser !== null) await browser.close().catch(() => {});
      browser = null;
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
