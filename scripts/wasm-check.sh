#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The WebAssembly stage, runnable alone: builds the wasm preset (and the
# Linux build whose tests drive it), runs the end-to-end suite, the output
# comparison in full mode and a one-minute soak against the Node UCI program,
# the Node tests of the JavaScript interface and of brix-annotate (and the
# README's GNU parallel recipe for it), then packs the npm package,
# installs the tarball into an empty folder and runs its bin through a UCI
# session, and builds apps with that tarball under Vite, webpack and esbuild,
# plays them in Chromium, and runs it from Node's two module kinds and under
# TypeScript (scripts/npm-check.sh). Last, the wasm-portable preset, the
# engine without the build's two tricks on library internals (the
# exceptions' landing-pad glue, the map's libc++ fast path): the end-to-end
# suite and the same output.
#   scripts/wasm-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/install-deps.sh --full
scripts/linux-build.sh
cmake --preset wasm && cmake --build --preset wasm
engine="node $root/build-wasm/npm/bin/brix.js"

echo "== end-to-end suite against $engine"
BRIX_ENGINE=$engine ctest --test-dir build -L e2e -j2 --output-on-failure
echo "== output comparison, full"
scripts/compare-output.sh build/app/brix "$engine" full
echo "== soak, one minute"
BRIX_ENGINE=$engine scripts/soak-run.sh build-wasm/soak.log
echo "== the JavaScript interface, brix-annotate"
node --test js/test/
echo "== brix-annotate spread by GNU parallel"
scripts/annotate-parallel.sh

echo "== npm pack, install, run the bin"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && npm pack --silent "$root/build-wasm/npm" >/dev/null)
mkdir "$tmp/install"
(cd "$tmp/install" && npm init -y >/dev/null && npm install --silent --no-audit --no-fund "$tmp"/brix-*.tgz)
ls -l "$tmp"/brix-*.tgz
# shellcheck source=scripts/uci-session.sh
source scripts/uci-session.sh
uci_start node "$tmp/install/node_modules/brix/bin/brix.js"
uci_ask uci uciok
uci_ask isready readyok
uci_ask "position startpos moves e2e4"
# Not in a pipeline: a subshell does not have the engine's pipes.
uci_ask "go depth 3" bestmove >"$tmp/session.txt"
cat "$tmp/session.txt"
grep -Eq '^bestmove [a-h][1-8][a-h][1-8]' "$tmp/session.txt"
uci_ask quit
uci_end
# The second bin, with the package's dependencies as npm installed them.
node "$tmp/install/node_modules/brix/bin/brix-annotate.mjs" --depth 2 <tests/data/immortal-game.pgn >"$tmp/annotated.pgn"
grep -q '^\[WhiteAccuracy "[0-9]*"\]$' "$tmp/annotated.pgn"

echo "== the package in bundlers' apps, Node's two module kinds, TypeScript"
scripts/npm-check.sh "$tmp"/brix-*.tgz

echo "== the portable paths: JavaScript-based exceptions, the map through its interface"
cmake --preset wasm-portable >/dev/null && cmake --build build-wasm-portable -j2 --target brix
portable="node $root/build-wasm-portable/npm/bin/brix.js"
BRIX_ENGINE=$portable ctest --test-dir build -L e2e -j2 --output-on-failure
scripts/compare-output.sh build/app/brix "$portable" quick
echo "wasm check passed"
