// Makes sorivant.html: the whole page in one file that opens from file://,
// where a browser fetches nothing beside it. The module (its WebAssembly
// inside), the API, the worker and the shipped dictionaries with their row
// maps go into the page; the worker starts from a Blob of its own source.
// node single-file.js SITE_DIR SINGLE_MODULE OUTPUT
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const [site, singleModule, output] = process.argv.slice(2);
const read = (name) => fs.readFileSync(path.join(site, name), 'utf8');

// Nothing inlined may end the element it sits in.
function inline(text, what) {
  if (/<\/script|<\/style|<!--/i.test(text)) throw new Error(`${what} holds markup that would end it`);
  return text;
}

const shipped = {};
for (const name of fs.readdirSync(path.join(site, 'dic')).sort())
  shipped[`dic/${name}`] = fs.readFileSync(path.join(site, 'dic', name)).toString('base64');

const workerSource = [
  `self.SorivantEmbedded = ${JSON.stringify(shipped)};`,
  fs.readFileSync(singleModule, 'utf8'),
  read('sorivant-api.js'),
  read('worker.js'),
].join('\n;\n');

let page = read('index.html');
const replace = (from, to) => {
  if (!page.includes(from)) throw new Error(`index.html has no ${from}`);
  page = page.replace(from, () => to);
};
// Its scripts and style are inline, which the site's policy forbids; the file
// is opened as it is, fetching nothing.
page = page.replace(/<meta http-equiv="Content-Security-Policy"[^>]*>\n/, '');
replace('<link rel="stylesheet" href="style.css">', `<style>\n${inline(read('style.css'), 'style.css')}</style>`);
replace('<link rel="manifest" href="manifest.webmanifest">\n', '');
replace('<link rel="icon" href="icon.svg" type="image/svg+xml">',
        `<link rel="icon" href="data:image/svg+xml;base64,${fs.readFileSync(path.join(site, 'icon.svg')).toString('base64')}">`);
replace('<script src="app.js" defer></script>', '');
replace('</body>',
        `<script type="text/plain" id="worker-source">${inline(workerSource, 'the worker')}</script>\n` +
        `<script>\n${inline(read('app.js'), 'app.js')}</script>\n</body>`);
fs.writeFileSync(output, page);
