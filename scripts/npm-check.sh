#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The npm package where JavaScript developers use it. Each app under
# tests/npm/ pins its tools in its own lockfile (npm ci), then installs the
# package's tarball as a user would (npm install, not saved):
#   vite, webpack, esbuild  build a page that imports the package; each built
#                           app is served with and without the isolation
#                           headers and opened in Chromium
#                           (tests/npm/apps.test.mjs): a legal bestmove for
#                           `go depth 4`, or the package's clear error; and
#                           the Vite app under Vite's dev server
#   script                  the same for a page without a bundler, its
#                           <script src="brix.js"> beside the package's files
#   node                    an ES module script and a CommonJS one each get a
#                           bestmove; tsc --noEmit on TypeScript that makes
#                           every documented call, as `import` and `require`
#                           and with a bundler's module resolution
# Prints each built app's JavaScript and .wasm in bytes.
#   scripts/npm-check.sh [TARBALL]   (default: npm pack build-wasm/npm)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
start=$SECONDS
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if (($#)); then
  tgz=$(realpath "$1")
else
  (cd "$tmp" && npm pack --silent "$root/build-wasm/npm" >/dev/null)
  tgz=$(echo "$tmp"/brix-*.tgz)
fi
[ -f "$tgz" ] || { echo "npm-check: no tarball $tgz" >&2; exit 1; }
echo "-- the package: $(basename "$tgz"), $(stat -c %s "$tgz") bytes"

install() {
  (cd "tests/npm/$1" && npm ci --silent --no-audit --no-fund &&
    npm install --silent --no-save --no-audit --no-fund "$tgz")
}
bytes() { find "$1" -type f -name "*.$2" -printf '%s\n' | awk '{ n += $1 } END { print n + 0 }'; }

for app in vite webpack esbuild; do
  install "$app"
  rm -rf "tests/npm/$app/dist"
  (cd "tests/npm/$app" && npm run --silent build >"$tmp/$app.log" 2>&1) || { cat "$tmp/$app.log"; exit 1; }
  dist=tests/npm/$app/dist
  echo "-- $app $(cd "tests/npm/$app" && node -p "require('$app/package.json').version"): JavaScript $(bytes "$dist" js) bytes in $(find "$dist" -name '*.js' | wc -l) files, .wasm $(bytes "$dist" wasm) bytes"
done

install node
# Without a bundler: a page's <script src="brix.js">, the files beside it.
rm -rf tests/npm/script/dist && mkdir tests/npm/script/dist
cp tests/npm/script/index.html tests/npm/node/node_modules/brix/brix.{js,wasm,worker.js} tests/npm/script/dist/
for script in esm.mjs cjs.cjs; do
  line=$(cd tests/npm/node && timeout 60 node "$script")
  echo "-- node $script: $line"
  [[ $line =~ ^bestmove\ [a-h][1-8][a-h][1-8][nbrq]?$ ]] || { echo "npm-check: $script did not print a bestmove" >&2; exit 1; }
done
(cd tests/npm/node && npm run --silent check)
echo "-- typescript $(cd tests/npm/node && node -p "require('typescript/package.json').version"): tsc --noEmit passed"

[ -d web/node_modules/playwright-core ] || (cd web && npm ci --silent --no-audit --no-fund)
set -m
timeout 300 node --test tests/npm/apps.test.mjs &
tests=$!
trap 'kill -- -$tests 2>/dev/null || true; rm -rf "$tmp"' EXIT
wait $tests
echo "npm-check: passed in $((SECONDS - start)) s"
