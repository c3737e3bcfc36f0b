// Loaded (node --import) by the test processes of the engines other than Chromium when
// scripts/test-web.sh runs one process per engine: a plain test() of a test file is
// Chromium's (forEachEngine's subtests are the other engines'), so there it is skipped,
// and the Chromium process alone runs it. Test files import node:test as always; this
// hook gives the *.test.mjs files a node:test whose test() and it() mark their tests
// skipped, and every other importer (support.mjs's forEachEngine) the real one.
import { register } from 'node:module';
import { isMainThread } from 'node:worker_threads';

const shim = new URL('./chromium-elsewhere-test.mjs', import.meta.url).href;

export async function resolve(specifier, context, next) {
  if (specifier === 'node:test' && context.parentURL?.endsWith('.test.mjs')) {
    return { url: shim, shortCircuit: true };
  }
  return next(specifier, context);
}

// Loaded by --import in the main thread, it registers itself as the hooks, which Node
// runs on a thread of their own.
if (isMainThread) register(import.meta.url);
