#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The ARM64 stage: the engine cross-built for 64-bit ARM Linux (the
# linux-arm64 preset, build-arm64/), fully static, and checked under Debian's
# user-mode emulator qemu-aarch64 as the Linux build is checked natively:
#   1. the binary: an AArch64 ELF file with no dynamic section;
#   2. the unit tests, cross-built, under qemu (ctest --test-dir build-arm64);
#   3. the Linux build's end-to-end suite driving the ARM64 engine;
#   4. the same output as build/app/brix over the comparison's full workload;
#   5. a one-minute soak run against the ARM64 engine (not its memory: see
#      below).
# Builds build/ (the Linux Release build, whose test drivers run the checks)
# when it is missing. This checks the build under an emulator, not on ARM
# hardware.
#   scripts/arm64-check.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)
scripts/install-deps.sh --full

scripts/linux-build.sh
echo "-- build: the linux-arm64 preset"
cmake --preset linux-arm64 >/dev/null
cmake --build --preset linux-arm64

bin=$root/build-arm64/app/brix
description=$(file -b "$bin")
echo "-- $bin: $(stat -c %s "$bin") bytes; $description"
[[ $description == *"ARM aarch64"* && $description == *"statically linked"* ]] ||
  { echo "arm64-check: not a static AArch64 program" >&2; exit 1; }
if aarch64-linux-gnu-readelf -d "$bin" | grep -q 'Dynamic section'; then
  echo "arm64-check: the engine has a dynamic section" >&2
  exit 1
fi
engine="qemu-aarch64 $bin"

echo "-- unit tests under qemu-aarch64"
ctest --test-dir build-arm64 -j"$jobs" --output-on-failure --timeout 600

echo "-- the end-to-end suite against the ARM64 engine under qemu"
BRIX_ENGINE=$engine ctest --test-dir build -j"$jobs" --output-on-failure -L e2e --timeout 300

echo "-- the same output as the Linux build"
scripts/compare-output.sh build/app/brix "$engine" full

# Without the memory check: qemu-user (7.2) keeps each guest thread's CPU
# state after the thread ends, a few hundred KiB per search here, so the
# emulator's resident size grows with the number of searches whatever the
# engine does (the x86-64 engine under qemu-x86_64 grows the same way; run
# natively it stays flat). The native soak runs check the engine's memory.
echo "-- soak run against the ARM64 engine, a minute"
BRIX_ENGINE=$engine BRIX_SOAK_MEMORY=off scripts/soak-run.sh build-arm64/soak.log
echo "-- arm64-check: all passed"
