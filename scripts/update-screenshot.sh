#!/usr/bin/env bash
# Takes the README's screenshots again: builds, runs the windowed tests that
# show the designer with a traced outline and with the trace dialog over a
# picture (they write build/docs/screenshot.png and build/docs/trace.png) and
# copies the pictures into docs/, to be committed with what changed them.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"
(cd "$top/build" && ctest --output-on-failure -R '^window\.(screenshot_test|trace_screenshot_test)$')
mkdir -p "$top/docs"
for picture in screenshot.png trace.png; do
  cp "$top/build/docs/$picture" "$top/docs/$picture"
  echo "docs/$picture updated"
done
