#!/usr/bin/env bash
# windows-pictures.sh - the README's pictures of the Windows edition (docs/windows-*.png): the
# screen of the Wine window test (platform/backends/win32/tests), as it showed the programs.
#
#   scripts/windows-pictures.sh [BUILD_DIR]   (default build/release; needs `make windows` and
#                                              the native build's wine_window_test)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
ctest --test-dir "$build" -R '^(wine_prefix_start|wine_window_test|wine_prefix_stop)$' \
  --output-on-failure >/dev/null
cp build/windows/snake-spiel.png docs/windows-snake.png
cp build/windows/hanoi-animation.png docs/windows-hanoi.png
cp build/windows/strahlbild.png docs/windows-strahlbild.png
