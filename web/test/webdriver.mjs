// A small W3C WebDriver client (HTTP, fetch) for WebKitGTK: WebKitWebDriver starts
// MiniBrowser, one browser process a session. A session's page offers the few operations
// of a puppeteer page the tests use, so that one scenario runs in every engine.
import { spawn } from 'node:child_process';
import { writeFileSync } from 'node:fs';

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';

// WebDriver's codes of the keys the tests press, by puppeteer's names.
const KEYS = {
  Backspace: '\uE003', Tab: '\uE004', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Escape: '\uE00C',
  End: '\uE010', Home: '\uE011', ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015',
  Delete: '\uE017', PageUp: '\uE00E', PageDown: '\uE00F', Space: ' ',
};

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The source of a function called with the script's arguments, awaiting its result; the
// last argument is WebDriver's callback. Errors come back as { error }.
function asyncScript(fn) {
  return `const done = arguments[arguments.length - 1];
const args = Array.prototype.slice.call(arguments, 0, -1);
Promise.resolve().then(() => (${fn}).apply(null, args))
  .then((value) => done({ value: value === undefined ? null : value }),
        (error) => done({ error: String(error && error.stack || error) }));`;
}

class WebDriverError extends Error {}

// WebKitWebDriver on a free port; stop() ends it.
export async function startDriver(executable, port) {
  const child = spawn(executable, [`--port=${port}`], { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const url = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + 30000;
  for (;;) {
    try {
      const response = await fetch(`${url}/status`);
      if (response.ok) break;
    } catch {
      // not listening yet
    }
    if (child.exitCode !== null) throw new Error(`${executable} ended: ${stderr}`);
    if (Date.now() > deadline) throw new Error(`${executable} did not answer on port ${port}`);
    await sleep(50);
  }
  return {
    url,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) return resolve();
      child.once('exit', () => resolve());
      child.kill();
    }),
  };
}

// A command's answer; a browser that stops answering fails the command after two minutes
// (more than a cold 2-core machine takes to start one) instead of holding the tests.
const COMMAND_MS = 120000;
async function call(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'content-type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
    signal: AbortSignal.timeout(COMMAND_MS),
  });
  const answer = await response.json();
  if (!response.ok) {
    const { error, message } = answer.value ?? {};
    throw new WebDriverError(`${method} ${path}: ${error}: ${message}`);
  }
  return answer.value;
}

// A new session, its browser started with the capabilities; the session's page.
export async function newSession(driverUrl, capabilities) {
  const { sessionId } = await call(driverUrl, 'POST', '/session', {
    capabilities: { alwaysMatch: { timeouts: { script: COMMAND_MS - 10000, pageLoad: COMMAND_MS - 10000 }, ...capabilities } },
  });
  return new WebDriverPage(`${driverUrl}/session/${sessionId}`);
}

class WebDriverPage {
  constructor(base) {
    this.base = base;
    this.keyboard = {
      press: (key) => this.#keys([key]),
      type: (text) => this.#keys([...text]),
      // Text put in at once, as puppeteer's sendCharacter (a paste: one input event).
      sendCharacter: (text) => this.evaluate((t) => { document.execCommand('insertText', false, t); }, text),
    };
    this.scriptErrors = [];
  }

  #call(method, path, body) { return call(this.base, method, path, body); }

  // The page's viewport: the window is made so large that the page gets its size (the
  // window has a toolbar; its width has a lower bound, which the page then gets).
  async setViewport(viewport) {
    this.currentViewport = viewport;
    let { width, height } = viewport;
    for (let i = 0; i < 3; ++i) {
      await this.#call('POST', '/window/rect', { width, height });
      const [w, h] = await this.evaluate(() => [window.innerWidth, window.innerHeight]);
      if (w === viewport.width && h === viewport.height) return;
      const rect = await this.#call('GET', '/window/rect');
      if (w !== viewport.width && rect.width > width) width = rect.width;  // the window's least width
      else width += viewport.width - w;
      height += viewport.height - h;
    }
  }

  viewport() { return this.currentViewport ?? null; }

  // WebDriver has no event of the page's uncaught errors: each page loaded collects them
  // itself, and they are taken before it is left.
  async #navigate(path, body) {
    await this.#takeErrors();
    await this.#call('POST', path, body);
    await this.evaluate(() => {
      window.reelboErrors = [];
      window.addEventListener('error', (event) => window.reelboErrors.push(String(event.message)));
      window.addEventListener('unhandledrejection', (event) => window.reelboErrors.push(String(event.reason)));
    });
  }

  async #takeErrors() {
    const errors = await this.evaluate(() => {
      const taken = window.reelboErrors ?? [];
      window.reelboErrors = [];
      return taken;
    }).catch(() => []);
    this.scriptErrors.push(...errors);
  }

  // The uncaught errors of the pages so far.
  async errors() {
    await this.#takeErrors();
    return this.scriptErrors;
  }

  goto(url) { return this.#navigate('/url', { url }); }
  reload() { return this.#navigate('/refresh', {}); }
  url() { return this.#call('GET', '/url'); }
  title() { return this.#call('GET', '/title'); }

  // fn: a function or a function's source, called with args in the page.
  async evaluate(fn, ...args) {
    const script = asyncScript(fn);
    const result = await this.#call('POST', '/execute/async', { script, args });
    if (result?.error !== undefined) throw new Error(`in the page: ${result.error}`);
    return result.value;
  }

  $eval(selector, fn, ...args) {
    return this.evaluate(`(selector, ...rest) => {
      const e = document.querySelector(selector);
      if (!e) throw new Error('no element ' + selector);
      return (${fn})(e, ...rest);
    }`, selector, ...args);
  }

  $$eval(selector, fn, ...args) {
    return this.evaluate(`(selector, ...rest) => (${fn})([...document.querySelectorAll(selector)], ...rest)`, selector, ...args);
  }

  async #element(selector) {
    const found = await this.#call('POST', '/element', { using: 'css selector', value: selector });
    return found[ELEMENT];
  }

  async $(selector) {
    const id = await this.#element(selector);
    return {
      // A file picked in a file input: its path typed into the element.
      uploadFile: (file) => this.#call('POST', `/element/${id}/value`, { text: file }),
    };
  }

  async waitForSelector(selector, { timeout = 30000 } = {}) {
    await this.waitForFunction((s) => document.querySelector(s) !== null, { timeout }, selector);
  }

  async waitForFunction(fn, { timeout = 30000 } = {}, ...args) {
    const deadline = Date.now() + timeout;
    for (;;) {
      try {
        const value = await this.evaluate(fn, ...args);
        if (value) return value;
      } catch (error) {
        // a page being replaced answers with an error; anything else is the test's
        if (!(error instanceof WebDriverError)) throw error;
      }
      if (Date.now() > deadline) throw new Error(`waiting for ${String(fn).slice(0, 80)} timed out after ${timeout} ms`);
      await sleep(50);
    }
  }

  // A pointer pressed and released at the middle of the element, after scrolling it into
  // view: a finger (pointerType touch) or the mouse.
  async #pointer(selector, pointerType) {
    await this.$eval(selector, (e) => e.scrollIntoView({ block: 'center', inline: 'center' }));
    const id = await this.#element(selector);
    await this.#call('POST', '/actions', {
      actions: [{
        type: 'pointer', id: pointerType, parameters: { pointerType },
        actions: [
          { type: 'pointerMove', origin: { [ELEMENT]: id }, x: 0, y: 0 },
          { type: 'pointerDown', button: 0 },
          { type: 'pointerUp', button: 0 },
        ],
      }],
    });
    await this.#call('DELETE', '/actions');
  }

  tap(selector) { return this.#pointer(selector, 'touch'); }
  click(selector) { return this.#pointer(selector, 'mouse'); }

  focus(selector) { return this.$eval(selector, (e) => e.focus()); }

  // An option picked as puppeteer's page.select does: by value, with input and change.
  select(selector, value) {
    return this.$eval(selector, (e, v) => {
      e.value = v;
      e.dispatchEvent(new Event('input', { bubbles: true }));
      e.dispatchEvent(new Event('change', { bubbles: true }));
      return [e.value];
    }, value);
  }

  async #keys(keys) {
    const actions = [];
    for (const key of keys) {
      const value = KEYS[key] ?? key;
      if ([...value].length !== 1) throw new Error(`no WebDriver key for ${key}`);
      actions.push({ type: 'keyDown', value }, { type: 'keyUp', value });
    }
    await this.#call('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] });
  }

  async screenshot({ path } = {}) {
    const png = Buffer.from(await this.#call('GET', '/screenshot'), 'base64');
    if (path) writeFileSync(path, png);
    return png;
  }

  // Ends the session and its browser.
  async close() {
    await this.#call('DELETE', '').catch(() => {});
  }
}
