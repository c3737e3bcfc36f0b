// After one visit the page works with no network: the service worker serves every file.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { act, box, expectedBox, freshPage, reload, useSite } from './support.mjs';

const site = useSite();

test('with the server stopped, a reload still shows the page and regenerates; it is installable', async () => {
  const { page, close } = await freshPage(site);
  try {
    await page.evaluate(async () => {
      await navigator.serviceWorker.ready;
      if (!navigator.serviceWorker.controller) {
        await new Promise((resolve) => navigator.serviceWorker.addEventListener('controllerchange', resolve, { once: true }));
      }
    });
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
