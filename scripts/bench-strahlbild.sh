#!/usr/bin/env bash
# bench-strahlbild.sh - strahlbild's work per key, start-up time and idle cost against targets.
#
#   pass      one pass of the experiment loop (erase the path, change a voltage, compute,
#             rewrite the five lines, draw the path), headless, mean over 3,000 keys
#                                                    target < 16.7 ms (one display frame)
#   start-up  launch to the title page waiting for a key: headless, and the window under Xvfb
#             (median of 5)                          target <= 20 ms headless, <= 50 ms window
#   idle      share of a core and wake-ups per second while the title page, the settings page
#             and the experiment screen wait for a key (window under Xvfb)
#                                                    target <= 0.5 %, <= 5 / s
#   memory    peak resident set of the windowed run  target <= 20 MB
#
# Usage: scripts/bench-strahlbild.sh [BUILD_DIR]   (default build/release, configured and built here)
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-build/release}" strahlbild first_wait
strahlbild=$(realpath "$build/strahlbild/strahlbild")

load_note
# ---- Pass: the experiment opened at 5 kV and 100 V, then 3,000 keys that change both voltages
# (every key redraws). The same run without the keys is taken off.
open="enter text:5 enter text:100 enter"
keys=""
for _ in $(seq 500); do keys+=" up right down left home pgup"; done
base=$(median_of 3 "$strahlbild" --headless --keys "$open")
total=$(median_of 3 "$strahlbild" --headless --keys "$open$keys")
ms=$(awk -v t="$total" -v b="$base" 'BEGIN { printf "%.4f", (t - b) / 3000 / 1000 }')
r=$(awk -v m="$ms" 'BEGIN { printf "%.4f", m / 16.7 }')
printf 'pass      key to redrawn screen: %s ms of work per key / 16.7 ms frame: ratio %s (< 1) %s\n' \
  "$ms" "$r" "$(inside "$r" 0 0.9999)"

# ---- Start-up, headless: launch, title page drawn, the empty script ends the run at its key wait.
t=$(median_of 5 "$strahlbild" --headless --keys "")
ms=$(awk -v t="$t" 'BEGIN { printf "%.1f", t / 1000 }')
printf 'start-up  headless, launch to title page and exit: %s ms (<= 20) %s\n' "$ms" \
  "$(inside "$ms" 0 20)"

# ---- The window under Xvfb: start-up, CPU while waiting for a key, memory.
bench_display || { echo "window    skipped: no Xvfb"; exit 0; }

load_note
start_up_window "the title page" "$strahlbild" --mute

"$strahlbild" --mute &
pid=$!
find_window strahlbild

idle "title page" 3
press Return
idle "settings page, typing the voltage" 3
press 5 Return 1 0 0 Return
idle "experiment screen" 3
press Right Up
idle "experiment screen after two keys" 3
peak_rss "$pid" "the experiment"
press Escape
sleep 0.3
press Escape
expect_end "Esc, Esc"
