// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the page's PNG icons (src/icon-*.png, src/apple-touch-icon.png)
// from its drawing, src/icon.svg, in Debian's Chromium through playwright-core,
// so that the build needs no image tool: the PNGs are kept beside their source.
//   node web/tools/icons.mjs        (BRIX_CHROMIUM: the browser, /usr/bin/chromium)
// The plain icons are the drawing with its rounded corners. The maskable ones
// (and Apple's, which iOS rounds itself) fill the whole square with the
// drawing's background and keep the rook inside the middle 80 %, the circle a
// launcher may cut them to.
import {readFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';

const src = join(dirname(fileURLToPath(import.meta.url)), '../src');
const svg = readFileSync(join(src, 'icon.svg'), 'utf8');
const background = svg.match(/<rect width="512" height="512" rx="\d+" fill="(#[0-9a-f]{6})"/)[1];
const image = `data:image/svg+xml;base64,${Buffer.from(svg).toString('base64')}`;

const icons = [
  {file: 'icon-192.png', size: 192, maskable: false},
  {file: 'icon-512.png', size: 512, maskable: false},
  {file: 'icon-maskable-192.png', size: 192, maskable: true},
  {file: 'icon-maskable-512.png', size: 512, maskable: true},
  {file: 'apple-touch-icon.png', size: 180, maskable: true},
];

const browser = await chromium.launch({
  executablePath: process.env.BRIX_CHROMIUM || '/usr/bin/chromium',
  args: ['--headless', '--no-sandbox', '--disable-gpu'],
});
try {
  const page = await browser.newPage({deviceScaleFactor: 1});
  for (const {file, size, maskable} of icons) {
    await page.setViewportSize({width: size, height: size});
    // The maskable drawing: its own rounded square, 80 % wide, on a full square
    // of the same colour, so that no corner shows.
    const inner = maskable ? Math.round(size * 0.8) : size;
    await page.setContent(`<!DOCTYPE html><html><body style="margin:0;width:${size}px;height:${size}px;display:grid;place-items:center;background:${maskable ? background : 'transparent'}"><img src="${image}" width="${inner}" height="${inner}" alt=""></body></html>`);
    await page.waitForFunction(() => document.images[0].complete);
    await page.screenshot({path: join(src, file), omitBackground: !maskable, clip: {x: 0, y: 0, width: size, height: size}});
    console.log(`${file}: ${size}×${size}${maskable ? ', maskable' : ''}`);
  }
} finally {
  await browser.close();
}
