#!/usr/bin/env bash
# Sets up, builds and runs every test. Usage: scripts/test.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/install-deps.sh
cmake -S . -B "$build" -DNODRAVA_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j"$(nproc)"
# The engine, the add-in logic and the command line as on a machine without Qt:
# the window folders left out, no benchmarks.
cmake -S . -B "$build-nogui" -DNODRAVA_BUILD_GUI=OFF -DNODRAVA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build-nogui" -j"$(nproc)"
ctest --test-dir "$build-nogui" --output-on-failure -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
