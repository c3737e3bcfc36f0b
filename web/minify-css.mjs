// Minifies a style sheet for the site: node minify-css.mjs IN OUT. Comments go, every run
// of white space outside quoted strings becomes one space, and the spaces next to
// { } ; , > and after : go too (none of them carries meaning there). Quoted strings pass
// as they are; the spaces around + and - stay, since calc() needs them.
import { readFileSync, writeFileSync } from 'node:fs';

export function minifyCss(text) {
  let out = '';
  let i = 0;
  let space = false;
  const tight = '{};,>';
  const emit = (s) => {
    if (space && out !== '' && !tight.includes(out.at(-1)) && !out.endsWith(':') && !tight.includes(s[0])) out += ' ';
    space = false;
    out += s;
  };
  while (i < text.length) {
    const c = text[i];
    if (c === '/' && text[i + 1] === '*') {
      const end = text.indexOf('*/', i + 2);
      if (end < 0) throw new Error('a comment is not closed');
      i = end + 2;
      space = true;
    } else if (/\s/.test(c)) {
      space = true;
      i++;
    } else if (c === '"' || c === "'") {
      let j = i + 1;
      while (j < text.length && text[j] !== c) j += text[j] === '\\' ? 2 : 1;
      if (j >= text.length) throw new Error('a string is not closed');
      emit(text.slice(i, j + 1));
      i = j + 1;
    } else {
      if (c === '}' && out.endsWith(';')) out = out.slice(0, -1);
      emit(c);
      i++;
    }
  }
  return out + '\n';
}

if (process.argv.length === 4) {
  writeFileSync(process.argv[3], minifyCss(readFileSync(process.argv[2], 'utf8')));
}
