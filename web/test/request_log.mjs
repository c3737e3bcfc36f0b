// The site served by scripts/serve-web.py (gzip, ETags, "Cache-Control: no-cache", as a
// static host serves it), with the log of its requests: each answered request as
// { method, path, status }.
import { spawn } from 'node:child_process';
import { createServer } from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { SITE } from './support.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

export async function startLoggedServer() {
  const port = await freePort();
  const child = spawn('python3', ['-u', path.join(root, 'scripts', 'serve-web.py'), String(port), SITE],
    { stdio: ['ignore', 'ignore', 'pipe'] });
  const requests = [];
  let rest = '';
  let started = null;
  const ready = new Promise((resolve) => { started = resolve; });
  child.stderr.setEncoding('utf8');
  child.stderr.on('data', (chunk) => {
    rest += chunk;
    const lines = rest.split('\n');
    rest = lines.pop();
    for (const line of lines) {
      const m = /"(\w+) (\S+) HTTP\/[\d.]+" (\d{3})/.exec(line);
      if (m) requests.push({ method: m[1], path: m[2], status: Number(m[3]) });
    }
  });
  // The server is up once it answers.
  const url = `http://127.0.0.1:${port}/`;
  const deadline = Date.now() + 10000;
  (async () => {
    for (;;) {
      try {
        await fetch(url + 'icon.svg', { method: 'HEAD' });
        return started();
      } catch {
        if (Date.now() > deadline) return started();
        await new Promise((r) => setTimeout(r, 50));
      }
    }
  })();
  await ready;
  requests.length = 0;
  return {
    url,
    requests,
    stop: () => new Promise((resolve) => {
      if (child.exitCode !== null || child.signalCode !== null) return resolve();
      child.once('exit', () => resolve());
      child.kill();
    }),
  };
}
