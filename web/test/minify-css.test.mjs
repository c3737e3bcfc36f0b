// The build's style-sheet minifier: what it takes out, and what it must leave.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { minifyCss } from '../minify-css.mjs';

test('the style sheet minifier keeps strings, descendant selectors and calc()', () => {
  const cases = [
    ['/* a */\n:root {\n  --tap: 44px;\n}\n', ':root{--tap:44px}\n'],
    ['a :hover , b > c { color : red ; }', 'a :hover,b>c{color :red}\n'],
    ['p { font-family: "Yu  Gothic /* no */", \'a;b{\' ; }', 'p{font-family:"Yu  Gothic /* no */",\'a;b{\'}\n'],
    ['x { width: calc(100vh - 150px); padding: calc(6px + env(a)) 0 }', 'x{width:calc(100vh - 150px);padding:calc(6px + env(a)) 0}\n'],
    ['input:disabled + label, [hidden] { display: none !important; }', 'input:disabled + label,[hidden]{display:none !important}\n'],
    ['@media (min-width: 700px) { a { b: c } }', '@media (min-width:700px){a{b:c}}\n'],
  ];
  for (const [css, want] of cases) assert.equal(minifyCss(css), want, css);
  assert.throws(() => minifyCss('a { } /* open'), /comment/);
  assert.throws(() => minifyCss('a { content: "open }'), /string/);
});
