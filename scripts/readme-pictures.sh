#!/usr/bin/env bash
# readme-pictures.sh - the README's pictures, drawn by the programs' own headless mode.
#
#   scripts/readme-pictures.sh [BUILD_DIR]   (default build/release; the programs must be built)
#
# The runs are deterministic: the same build draws the same pictures byte for byte.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}

# snake: the menu as it waits for its first key; a game at 10:07:00 in which the snake eats the
# first food item on its way up, turns twice more and is caught mid-run.
"$build/snake/snake" --headless --mute --clock 10:07:00 --keys "" --screenshot docs/snake-menu.png
"$build/snake/snake" --headless --mute --clock 10:07:00 \
  --keys "enter right wait:65 up wait:70 left wait:120 down wait:40 shot:docs/snake-spiel.png"

# hanoi: the menu page as the console shows it; a 10-disc run at pause 50 after 401 moves.
"$build/hanoi/hanoi" --headless --keys "" | tr -d '\f' >docs/hanoi-menu.txt
"$build/hanoi/hanoi" --headless \
  --keys "right right right right right right right enter wait:400 shot:docs/hanoi-animation.png" \
  >/dev/null

# strahlbild: the experiment at 5 kV and 100 V.
"$build/strahlbild/strahlbild" --headless --keys "enter text:5 enter text:100 enter" \
  --screenshot docs/strahlbild-5kV-100V.png
