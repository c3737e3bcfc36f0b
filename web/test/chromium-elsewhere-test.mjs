// node:test for the test files of a process without Chromium (chromium-elsewhere.mjs):
// a plain test() or it() is skipped, with the reason.
import * as real from 'node:test';

export * from 'node:test';

const REASON = 'Chromium only: run by the Chromium process';

function skipped(original) {
  const wrapped = (name, ...rest) => {
    const fn = typeof rest[rest.length - 1] === 'function' ? rest.pop() : undefined;
    const options = typeof rest[0] === 'object' && rest[0] !== null ? rest[0] : {};
    return original(name, { ...options, skip: REASON }, fn);
  };
  return Object.assign(wrapped, { skip: original.skip, todo: original.todo, only: original.only });
}

export const test = skipped(real.test);
export const it = skipped(real.it);
export default test;
