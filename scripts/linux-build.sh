#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds build/, the Linux Release build, when its engine or its end-to-end
# test driver is missing: the platform checks (Windows, ARM64, WebAssembly)
# compare their engines with this one and drive them with its tests.
#   scripts/linux-build.sh
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ ! -x build/app/brix || ! -x build/tests/e2e_tests ]]; then
  cmake --preset release >/dev/null
  cmake --build build -j"$(nproc)"
fi
