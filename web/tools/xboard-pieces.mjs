// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the board's pieces (src/pieces.svg) from XBoard's SVG pieces, as
// Debian ships them (package xboard, GPL-3+): the twelve pieces as one
// sprite in the widget's 40-unit square, each a group named like the
// widget's pieces (wk, bq, …). The editors' metadata and ids are left out.
//   node web/tools/xboard-pieces.mjs [/usr/share/games/xboard/themes/default]
import {readFileSync, writeFileSync} from 'node:fs';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

const from = process.argv[2] || '/usr/share/games/xboard/themes/default';
const out = join(dirname(fileURLToPath(import.meta.url)), '../src/pieces.svg');
const names = {k: 'King', q: 'Queen', r: 'Rook', b: 'Bishop', n: 'Knight', p: 'Pawn'};

function body(svg) {
  const inner = svg.slice(svg.indexOf('>', svg.indexOf('<svg')) + 1, svg.lastIndexOf('</svg>'));
  return inner
    .replace(/<!--[\s\S]*?-->/g, '')
    .replace(/<metadata[\s\S]*?<\/metadata>/g, '')
    .replace(/<sodipodi:namedview[\s\S]*?(\/>|<\/sodipodi:namedview>)/g, '')
    .replace(/<defs[^>]*\/>/g, '')
    .replace(/\s(id|inkscape:[\w-]+|sodipodi:[\w-]+)="[^"]*"/g, '')
    .replace(/\n\s*\n/g, '\n')
    .trim();
}

const groups = [];
for (const [colour, side] of [['w', 'White'], ['b', 'Black']]) {
  for (const [piece, name] of Object.entries(names)) {
    const svg = readFileSync(join(from, `${side}${name}.svg`), 'utf8');
    if (/url\(#|xlink:href/.test(svg)) throw new Error(`${side}${name}.svg refers to ids: not supported`);
    const size = Number(svg.match(/<svg[^>]*\swidth="([\d.]+)/)[1]);
    groups.push(`<g id="${colour}${piece}" transform="scale(${40 / size})">\n${body(svg)}\n</g>`);
  }
}
writeFileSync(out, `<?xml version="1.0" encoding="UTF-8"?>
<!-- The chess pieces of XBoard (Copyright 1992-2014 Free Software Foundation, Inc.),
     GNU General Public License version 3 or later; gathered into one sprite for the
     board by web/tools/xboard-pieces.mjs. -->
<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40" viewBox="0 0 40 40">
${groups.join('\n')}
</svg>
`);
console.log(`wrote ${out}`);
