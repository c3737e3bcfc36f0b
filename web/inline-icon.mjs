// Writes the page for the site: node inline-icon.mjs INDEX ICON OUT. The page's icon
// (<link rel="icon" href="icon.svg">) is given as a data: URL of icon.svg, so the page asks
// the server for no icon of its own: a browser fetches the icon late, and the service
// worker's first fetch of it could otherwise come first and move it twice.
import { readFileSync, writeFileSync } from 'node:fs';

const [index, icon, out] = process.argv.slice(2);
const html = readFileSync(index, 'utf8');
const link = '<link rel="icon" href="icon.svg" type="image/svg+xml">';
if (!html.includes(link)) throw new Error(`${index}: no ${link}`);
const url = 'data:image/svg+xml,' + encodeURIComponent(readFileSync(icon, 'utf8').trim());
writeFileSync(out, html.replace(link, `<link rel="icon" href="${url}" type="image/svg+xml">`));
