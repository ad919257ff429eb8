#!/usr/bin/env bash
# Sets up, builds both programs and starts the host window on the bundled example schedule.
# Usage: scripts/run-example.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
example=examples/office-building.xml

scripts/install-deps.sh
cmake -S . -B "$build" >/dev/null
# Both programs: the window, and nodrava-cli for the batch examples of the README;
# and its manual page, without which `cmake --install` of this build stops.
cmake --build "$build" --target nodrava nodrava-cli nodrava_cli_man -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "No display to show the window on. To see it as pictures instead, run:" >&2
  echo "  scripts/screenshots.sh screenshots" >&2
  exit 1
fi
exec "$build/nodrava" "$example"
