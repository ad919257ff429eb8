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
# A settings store of their own: the pictures do not depend on, or add to, the user's.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$XDG_CONFIG_HOME"' EXIT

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

# Traces on the chart: the example traced with Append (several codes per task)
# and with the total slack trace, coloured by the code and by the slack.
coloured_charts() {
  build_targets nodrava nodrava-cli
  # The traced copies go with the throw-away settings folder.
  local cli="$build/src/cli/nodrava-cli" tmp="$XDG_CONFIG_HOME/traced"
  mkdir -p "$tmp"
  local fields=(--ending-field Text1 --trace-field Text2)
  "$cli" trace "$example" "${fields[@]}" --retrieve --append -o "$tmp/append.xml" >/dev/null
  "$cli" trace "$example" "${fields[@]}" --duration-field Text4 --target-date-field Date1 --secondary-field Text3 \
    --retrieve --total-slack -o "$tmp/slack.xml" >/dev/null
  "$build/nodrava" --screenshot "$out" --colour-codes Text2 "$tmp/append.xml"
  "$build/nodrava" --screenshot "$out" --colour-slack Text4 "$tmp/slack.xml"
}

host_window
coloured_charts
system_windows
echo "Pictures are in $out"
