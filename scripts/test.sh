#!/usr/bin/env bash
# Sets up, builds and runs every test.
# Usage: scripts/test.sh [--sanitize] [build-dir]
#   --sanitize   build with AddressSanitizer and UndefinedBehaviorSanitizer
#                (default folder build-sanitize) and stop at the first finding
set -euo pipefail
cd "$(dirname "$0")/.."
sanitize=0
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  shift
fi
jobs=$(nproc)
[ "$jobs" -gt 6 ] && jobs=6  # the machine is shared
scripts/install-deps.sh
if [ "$sanitize" -eq 1 ]; then
  build=${1:-build-sanitize}
  # The benchmarks add nothing under the sanitizers but build time.
  cmake -S . -B "$build" -DNODRAVA_SANITIZE=ON -DNODRAVA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
  cmake --build "$build" -j"$jobs"
  export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
  # Qt's own libraries were not built with the sanitizer; leaks inside them are not ours.
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
else
  build=${1:-build}
  cmake -S . -B "$build" -DNODRAVA_BUILD_BENCH=ON >/dev/null
  cmake --build "$build" -j"$jobs"
  # The engine, the add-in logic and the command line as on a machine without Qt:
  # the window folders left out, no benchmarks.
  cmake -S . -B "$build-nogui" -DNODRAVA_BUILD_GUI=OFF -DNODRAVA_BUILD_BENCH=OFF >/dev/null
  cmake --build "$build-nogui" -j"$jobs"
  ctest --test-dir "$build-nogui" --output-on-failure -j"$jobs"
fi
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j"$jobs"
