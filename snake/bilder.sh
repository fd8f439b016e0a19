#!/usr/bin/env bash
# bilder.sh - the README pictures of snake, drawn by the program's own headless mode.
#
#   snake/bilder.sh [BUILD_DIR]   (default build/release; the snake target must be built)
#
# docs/snake-menu.png: the menu as it waits for its first key.
# docs/snake-spiel.png: a game at 10:07:00: the snake eats the first food item on its way up,
# turns twice more and is caught mid-run, with the next food item and the score on screen.
set -euo pipefail
cd "$(dirname "$0")/.."
snake=${1:-build/release}/snake/snake
"$snake" --headless --mute --clock 10:07:00 --keys "" --screenshot docs/snake-menu.png
"$snake" --headless --mute --clock 10:07:00 \
  --keys "enter right wait:65 up wait:70 left wait:120 down wait:40 shot:docs/snake-spiel.png"
