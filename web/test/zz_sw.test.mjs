import { PHONE, forEachEngine, useSite } from './support.mjs';
import { startLoggedServer } from './request_log.mjs';
useSite();
forEachEngine('sw', async (engine) => {
  const server = await startLoggedServer();
  const { page, close } = await engine.freshPage(PHONE, { url: server.url });
  await page.waitForFunction(() => navigator.serviceWorker?.controller !== null || false, { timeout: 20000 }).catch(() => {});
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => new Promise((r) => setTimeout(r, 1000))));
  console.log(engine.name, JSON.stringify(server.requests));
  await close();
  await server.stop();
});
