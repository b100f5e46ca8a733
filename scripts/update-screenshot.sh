#!/usr/bin/env bash
# Takes the README's screenshot again: builds, runs the windowed test that
# shows the designer with a traced outline (it writes build/docs/screenshot.png)
# and copies the picture into docs/, to be committed with what changed it.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$top/scripts/setup.sh"
(cd "$top/build" && ctest --output-on-failure -R '^window\.screenshot_test$')
mkdir -p "$top/docs"
cp "$top/build/docs/screenshot.png" "$top/docs/screenshot.png"
echo "docs/screenshot.png updated"
