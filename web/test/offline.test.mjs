// After one visit the page works with no network: the service worker serves every file.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { act, box, expectedBox, forEachEngine, freshPage, reload, startServer, useSite } from './support.mjs';

const site = useSite();

// Waits until the service worker controls the page.
const controlled = (page) => page.evaluate(async () => {
  await navigator.serviceWorker.ready;
  if (!navigator.serviceWorker.controller) {
    await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
  }
});

// A link shared with a query (a tracking tag, a cache buster) opens the cached page too.
forEachEngine('with no network, index.html with a query opens from the cache', async (engine) => {
  const server = await startServer();
  const { page, close } = await engine.freshPage(undefined, { url: server.url });
  try {
    await controlled(page);
    await server.stop();
    await page.goto(`${server.url}index.html?x`);
    await page.waitForSelector('body[data-ready="1"]', { timeout: 30000 });
    assert.equal(await box(page), expectedBox([]));
  } finally {
    await server.stop();
    await close();
  }
});

test('with the server stopped, a reload still shows the page and regenerates; it is installable', async () => {
  const { page, close } = await freshPage(site);
  try {
    await controlled(page);
    const cdp = await page.createCDPSession();
    // The fresh context is an incognito one, where nothing is installed; nothing else may stand in the way.
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors.filter((e) => e.errorId !== 'in-incognito'), []);
    await act(page, ['type', 1011, '25']);
    await site.server.stop();
    await reload(page);
    assert.equal(await box(page), expectedBox(['uCR=25']));
    await act(page, ['click', 1001]);
    assert.equal(await box(page), expectedBox(['uCR=25', 'bSlogai=1']));
    const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
    assert.equal(manifest.icons[0].src, 'icon.svg');
    assert.equal(await page.evaluate(async () => (await fetch('icon.svg')).headers.get('content-type')), 'image/svg+xml');
  } finally {
    await close();
  }
});
