#!/usr/bin/env bash
# bench-windows.sh - the Windows edition under Wine, where a figure means something there too:
#
#   start-up  launch to the menu's window shown, Windows under Wine, Wine's own start (a run of
#             snake.exe --version, no window) taken off, medians of 9: the same target as
#             Linux's window; the ratio to Linux's is printed beside it  target <= 50 ms
#   idle      share of a core of snake.exe while the menu waits for a key (window under Xvfb),
#             Wine's server beside it for a look                  target <= 0.5 %
#   pace      snake's tick period, headless --realtime, per level / 10, 5, 2 ms, as in
#             bench-snake.sh                                       target 1 +- 0.03
#
# Needs `make windows` (the programs in build/windows-build). Wine keeps a prefix of its own in
# the build folder, made at the first run (about half a minute).
#
# Usage: scripts/bench-windows.sh [BUILD_DIR]   (default build/release)
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-build/release}" snake
snake=$(realpath "$build/snake/snake")
win_build=${WIN_BUILD:-build/windows-build}
snake_exe=$(realpath "$win_build/snake/snake.exe" 2>/dev/null) ||
  { echo "windows   no $win_build/snake/snake.exe: run make windows first"; exit 1; }
export WINEPREFIX=$(realpath "$win_build")/wineprefix WINEDEBUG=-all
if [ ! -d "$WINEPREFIX" ]; then DISPLAY= wineboot -i >/dev/null 2>&1; fi
bench_cleanup_more() { wineserver -k 2>/dev/null || true; }

# The newest process of this prefix (not another Wine's on the machine) whose command line holds
# $1; empty when there is none.
own_wine_process() {
  local p found=""
  for p in $(pgrep -f -- "$1"); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && found=$p
  done
  echo "$found"
}
# Runs "$@" every 0.1 s until it succeeds, for at most $1 seconds; fails then.
within() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# ---- Pace under Wine: the same rounds as bench-snake.sh.
round="enter right wait:399 down wait:224 left wait:599 up wait:224 right wait:599"
run_game() {  # $1 level, $2 keys after the level choice, $3 log file; prints wall microseconds
  local t0 t1
  t0=$(now_us)
  wine "$snake_exe" --headless --realtime --mute --clock 10:07:00 --text-log "$3" --keys "f1 $1 $2"
  t1=$(now_us)
  echo $((t1 - t0))
}
# Wine's server stays between the runs, as it would on a desktop.
wineserver -p 120 2>/dev/null || true
load_note
for level in 1 2 3; do
  nominal_us=$((level == 1 ? 10000 : level == 2 ? 5000 : 2000))
  empty=$(for _ in 1 2 3; do run_game "$level" "enter" "$tmp/empty.log"; done | sort -n | head -n 1)
  total=$(run_game "$level" "$round" "$tmp/pace.log")
  ticks=$(grep -c $'^text\t0\t550\tScore: ' "$tmp/pace.log")
  period=$(awk -v t="$total" -v e="$empty" -v n="$ticks" 'BEGIN { printf "%.4f", (t - e) / n / 1000 }')
  r=$(awk -v p="$period" -v n="$nominal_us" 'BEGIN { printf "%.3f", p * 1000 / n }')
  printf 'pace      Windows, level %d: %d ticks, %s ms per tick / %d ms: ratio %s (0.97..1.03) %s\n' \
    "$level" "$ticks" "$period" $((nominal_us / 1000)) "$r" "$(inside "$r" 0.97 1.03)"
done

if ! bench_display; then
  echo "window    skipped: no Xvfb"
  exit 0
fi
# Wine's session from the headless runs has no display: a new one for the windows.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p 120
# The window's start-up: launch until the window is mapped, as the X server tells
# window-shown.py (no polling that would take a core from Wine's processes). The three
# figures are medians of 9, taken in turns so that a slow stretch of the machine meets all.
# Wine starts its desktop (explorer.exe) with the first window and ends it with the last one;
# a Windows PC always has its desktop, and so has a desktop where Wine is in use: a minimised
# Notepad of Wine's own holds it up between the runs, as `wineserver -p` holds the server.
wine start /min notepad >/dev/null 2>&1
within 30 test -n "$(own_wine_process 'explorer.exe /desktop')" ||
  { echo "bench: Wine's desktop did not start" >&2; exit 1; }
scripts/window-shown.py snake wine "$snake_exe" --mute >/dev/null  # warm-up, not counted
linux_runs=() windows_runs=() wine_runs=()
load_note
for _ in 1 2 3 4 5 6 7 8 9; do
  linux_runs+=("$(scripts/window-shown.py snake "$snake" --mute)")
  windows_runs+=("$(scripts/window-shown.py snake wine "$snake_exe" --mute)")
  wine_runs+=("$(median_of 1 wine "$snake_exe" --version)")
  sleep 0.3
done
linux=$(printf '%s\n' "${linux_runs[@]}" | median)
windows=$(printf '%s\n' "${windows_runs[@]}" | median)
wine_alone=$(printf '%s\n' "${wine_runs[@]}" | median)
net=$((windows - wine_alone))
net_ms=$(awk -v t="$net" 'BEGIN { printf "%.1f", t / 1000 }')
ratio=$(awk -v w="$net" -v l="$linux" 'BEGIN { printf "%.2f", w / l }')
printf 'start-up  window shown: Linux %.1f ms, Windows under Wine %.1f ms, of which Wine'"'"'s own start\n' \
  "$(awk -v t="$linux" 'BEGIN { print t / 1000 }')" "$(awk -v t="$windows" 'BEGIN { print t / 1000 }')"
printf '          %.1f ms: the window without it %s ms (<= 50) %s; ratio to Linux %s\n' \
  "$(awk -v t="$wine_alone" 'BEGIN { print t / 1000 }')" "$net_ms" "$(inside "$net_ms" 0 50)" \
  "$ratio"

# ---- The menu waiting for a key: snake.exe against the target; Wine's server beside it, which
# also serves Wine's own background programs (its desktop, its services), for a look.
# wine execs the program: its process is the one started here.
wine "$snake_exe" --mute >/dev/null 2>&1 &
pid=$!
within 30 xdotool search --pid "$pid" --name '^snake$' >/dev/null 2>&1 ||
  { echo "bench: no window 'snake'" >&2; exit 1; }
sleep 1
server=$(own_wine_process wineserver)
p0=$(cpu_ticks "$pid")
s0=$(cpu_ticks "$server")
sleep 10
p1=$(cpu_ticks "$pid")
s1=$(cpu_ticks "$server")
share() { awk -v d="$1" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.2f", 100 * d / hz / 10 }'; }
r=$(share $((p1 - p0)))
printf 'idle      Windows under Wine, menu: %s %% of a core (<= 0.5) %s\n' "$r" "$(inside "$r" 0 0.5)"
printf '          Wine'"'"'s server meanwhile, for all of Wine'"'"'s programs: %s %% of a core\n' \
  "$(share $((s1 - s0)))"
kill "$pid" 2>/dev/null || true
pid=""
