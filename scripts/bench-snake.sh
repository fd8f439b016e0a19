#!/usr/bin/env bash
# bench-snake.sh - snake's pace, idle cost, start-up time and memory against its targets.
#
#   pace      tick period over 2,128 ticks, headless --realtime, per level / 10, 5, 2 ms,
#             on the machine as it is and with two busy loops running beside it
#             (median of PACE_RUNS runs, default 1)                target 1 +- 0.03
#   start-up  launch to the menu waiting for a key: headless, and the window under Xvfb
#             (the window: read from /proc by first_wait), median of 5
#                                                target <= 20 ms headless, <= 50 ms window
#   idle      share of a core and wake-ups per second while the menu, the ready wait, the pause
#             and game over wait for a key (window under Xvfb)     target <= 0.5 %, <= 5 / s
#   cpu       share of a core during play at level 2 (window)      target < 5 %
#   memory    peak resident set of the windowed run                target <= 20 MB
#
# Usage: scripts/bench-snake.sh [BUILD_DIR]   (default build/release, configured and built here)
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-build/release}" snake first_wait
snake=$(realpath "$build/snake/snake")

# ---- Pace: one round of a 1650-step rectangle and on to the right wall, 2,128 ticks. Every tick
# writes the score line once, so the text log counts the ticks. The start-up and the end of a run
# are measured with an empty game ("enter" alone) and taken off: the fastest of three, since a
# stall of the machine only adds to it (one of 140 ms once made level 3 look 3 % fast).
round="enter right wait:399 down wait:224 left wait:599 up wait:224 right wait:599"
run_game() {  # $1 level, $2 keys after the level choice, $3 log file; prints wall microseconds
  local t0 t1
  t0=$(now_us)
  "$snake" --headless --realtime --mute --clock 10:07:00 --text-log "$3" --keys "f1 $1 $2"
  t1=$(now_us)
  echo $((t1 - t0))
}
pace() {  # $1: how the machine is loaded
  local level nominal_us empty total ticks period r periods
  for level in 1 2 3; do
    nominal_us=$((level == 1 ? 10000 : level == 2 ? 5000 : 2000))
    periods=()
    for _ in $(seq "${PACE_RUNS:-1}"); do
      empty=$(for _ in 1 2 3; do run_game "$level" "enter" "$tmp/empty.log"; done | sort -n | head -n 1)
      total=$(run_game "$level" "$round" "$tmp/pace.log")
      ticks=$(grep -c $'^text\t0\t550\tScore: ' "$tmp/pace.log")
      periods+=("$(awk -v t="$total" -v e="$empty" -v n="$ticks" 'BEGIN { printf "%.4f", (t - e) / n / 1000 }')")
    done
    period=$(printf '%s\n' "${periods[@]}" | median)
    r=$(awk -v p="$period" -v n="$nominal_us" 'BEGIN { printf "%.3f", p * 1000 / n }')
    printf 'pace      level %d, %s: %d ticks, %s ms per tick / %d ms: ratio %s (0.97..1.03) %s\n' \
      "$level" "$1" "$ticks" "$period" $((nominal_us / 1000)) "$r" "$(inside "$r" 0.97 1.03)"
  done
}
load_note
pace "load as it is"

# ---- Start-up, headless: launch, menu drawn, the empty script ends the run at the menu's key
# wait. Median of 5.
t=$(median_of 5 "$snake" --headless --mute --keys "")
ms=$(awk -v t="$t" 'BEGIN { printf "%.1f", t / 1000 }')
printf 'start-up  headless, launch to menu and exit: %s ms (<= 20) %s\n' "$ms" \
  "$(inside "$ms" 0 20)"

# ---- The window under Xvfb: start-up, CPU while waiting, memory.
window_figures() {
  load_note
  start_up_window "the menu" "$snake" --mute

  # With sound, on SDL's stand-in audio device (a machine like this one has no sound card): the
  # wait at game over comes right after the crash's seven beeps.
  t0=$(now_us)
  SDL_AUDIODRIVER=dummy "$snake" &
  pid=$!
  find_window snake
  t1=$(now_us)
  # The window shows at open; the menu follows at once and is presented before the key wait, so
  # the process falls idle once it is on screen.
  idle_at=""
  last=$(cpu_ticks "$pid")
  for _ in $(seq 100); do
    sleep 0.01
    c=$(cpu_ticks "$pid")
    if [ "$c" = "$last" ]; then idle_at=$(now_us); break; fi
    last=$c
  done
  ms=$(awk -v t=$((t1 - t0)) 'BEGIN { printf "%.1f", t / 1000 }')
  printf 'start-up  window, launch to window found by xdotool (an upper bound: one xdotool call takes\n          about 20 ms): %s ms\n' "$ms"
  if [ -n "$idle_at" ]; then
    ms=$(awk -v t=$((idle_at - t0)) 'BEGIN { printf "%.1f", t / 1000 }')
    printf 'start-up  window, launch to idle in the menu (10 ms polls, an upper bound): %s ms\n' "$ms"
  fi

  load_note
  idle "menu" 3
  press Return
  idle "ready wait" 3
  press Right
  cpu "play, level 2 (2.4 s to the wall)" 1.5 5
  press Return
  idle "pause" 3
  press Up
  sleep 4  # up to 2.4 s to the wall, the beeps, and the sound put away a second after them
  idle "game over, after seven beeps" 3
  peak_rss "$pid"
  press x
  sleep 0.3
  press Escape
  expect_end "Esc in the menu"
}
if bench_display; then
  window_figures
else
  echo "window    skipped: no Xvfb"
fi

# ---- Last, the pace with both cores busy: the figures above are taken on a quiet machine, and
# a machine that has just run two busy loops for a while is not quiet yet (a virtual machine's
# host may hold it back for some seconds after).
busy_start
load_note
pace "two busy loops beside it"
busy_stop
