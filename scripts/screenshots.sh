#!/usr/bin/env bash
# Renders the windows offscreen to PNG files, with the example schedule open.
# Usage: scripts/screenshots.sh OUT-DIR [build-dir]
#
# Each window group is one function below that writes into "$out"; add a
# function and call it at the end to add more pictures.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 OUT-DIR [build-dir]" >&2; exit 2; }
out=$1
build=${2:-build}
mkdir -p "$out"
out=$(cd "$out" && pwd)
cd "$(dirname "$0")/.."
example=examples/office-building.xml

export QT_QPA_PLATFORM=offscreen

build_targets() {
  cmake -S . -B "$build" >/dev/null
  cmake --build "$build" --target "$@" -j"$(nproc)"
}

# The host window: Gantt Chart and Task Sheet views of the example.
host_window() {
  build_targets nodrava
  "$build/nodrava" --screenshot "$out" "$example"
}

# The system's own windows: splash, main window and its Help menu, a message,
# the error window, About.
system_windows() {
  build_targets nodrava-window-shots
  "$build/nodrava-window-shots" "$out" "$example"
}

host_window
system_windows
echo "Pictures are in $out"
