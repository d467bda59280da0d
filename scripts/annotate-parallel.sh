#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The README's recipe for annotating a file of games over several machines
# with GNU parallel (--pipe cuts the file at each "[Event ", --sshlogin
# spreads the pieces, --keep-order joins the outputs), run here through
# parallel's local slots (":" is this machine): its output must be the same
# as one brix-annotate run's. On the games of tests/data, each four times, in
# pieces of three, at depth 3 on the native engine.
#   scripts/annotate-parallel.sh   (after the Linux build and the wasm preset)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v parallel >/dev/null || { echo "annotate-parallel: GNU parallel is missing (scripts/install-deps.sh --full)" >&2; exit 1; }
annotate="node $PWD/build-wasm/npm/bin/brix-annotate.mjs --depth 3 --engine $PWD/build/app/brix"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for _ in 1 2 3 4; do cat tests/data/*.pgn; echo; done >"$tmp/games.pgn"
games=$(grep -c '^\[Event ' "$tmp/games.pgn")

$annotate --jobs 1 <"$tmp/games.pgn" >"$tmp/one.pgn"
parallel --will-cite --pipe -N 3 --recstart '[Event ' --keep-order --sshlogin 2/: \
  "$annotate --jobs 1" <"$tmp/games.pgn" >"$tmp/spread.pgn"
[[ $(grep -c '^\[Event ' "$tmp/one.pgn") == "$games" ]] || { echo "annotate-parallel: one run did not write $games games" >&2; exit 1; }
cmp "$tmp/one.pgn" "$tmp/spread.pgn"
echo "annotate-parallel: $games games through parallel's slots, the same output as one run"
