#!/usr/bin/env bash
# bench-platform.sh - the platform's pacing, waiting and polling costs against their targets.
#
#   pacing  1,000,000 Float_Sqrt calls, headless --realtime: wall time / 1 s
#                                                         target 1 +- 0.03, CPU < 10 % of a core
#   idle    a KeyPressed wait loop for 5 s: share of a core and wake-ups per second (voluntary
#           context switches), headless --realtime and the window under Xvfb
#                                                         target <= 0.5 %, <= 5 / s
#   work    1,000,000 KeyPressed polls with output between them (a dot in the window, or a
#           character on the console), headless --realtime and the window under Xvfb: the
#           whole loop                                    target < 0.2 s
#           (the same output without the polls is printed for comparison)
#
# Times and CPU (user + system, all threads, from getrusage) are measured inside the bench
# program around the measured stretch only, so start-up and the window's first picture are not
# counted. Each figure is the median of RUNS runs (default 5).
#
# Usage: scripts/bench-platform.sh [BUILD_DIR]   (default build/release, configured and built here)
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-build/release}" pacing_bench
bench=$(realpath "$build/platform/core/tests/pacing_bench")
runs=${RUNS:-5}
load_note


# Runs the bench program $runs times with "$@"; sets wall and cpu to the medians (seconds), and
# wakeups to the median count.
measure() {
  local walls=() cpus=() ups=() line
  for _ in $(seq "$runs"); do
    line=$("$bench" "$@" 2>&1 >/dev/null | grep '^wall=' || true)
    if [ -z "$line" ]; then
      echo "bench: pacing_bench $* printed no figures" >&2
      exit 1
    fi
    walls+=("$(echo "$line" | sed 's/^wall=\([^ ]*\) .*/\1/')")
    cpus+=("$(echo "$line" | sed 's/.* cpu=\([^ ]*\).*/\1/')")
    ups+=("$(echo "$line" | sed 's/.* wakeups=//')")
  done
  wakeups=$(printf '%s\n' "${ups[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  wall=$(printf '%s\n' "${walls[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
  cpu=$(printf '%s\n' "${cpus[@]}" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
}
percent() { awk -v c="$1" -v w="$2" 'BEGIN { printf "%.2f", 100 * c / w }'; }

report_idle() {  # $1 label
  local p w
  p=$(percent "$cpu" "$wall")
  w=$(awk -v n="$wakeups" -v s="$wall" 'BEGIN { printf "%.1f", n / s }')
  printf 'idle      %s: %s %% of a core over %s s (<= 0.5) %s\n' "$1" "$p" "$wall" "$(inside "$p" 0 0.5)"
  printf 'idle      %s: %s wake-ups per second (<= 5) %s\n' "$1" "$w" "$(inside "$w" 0 5)"
}

report_work() {  # $1 label, $2 the case without polls
  local w=$wall c=$cpu
  measure "$2" 1000000 "${@:3}"
  printf 'work      %s: %s s wall, %s s CPU (< 0.2) %s; the output alone %s s\n' "$1" "$w" "$c" \
    "$(inside "$w" 0 0.1999)" "$wall"
}

# ---- Pacing, on the machine as it is and with two busy loops beside it
pacing() {  # $1: how the machine is loaded
  measure sqrt --headless --realtime
  r=$(awk -v w="$wall" 'BEGIN { printf "%.4f", w / 1.0 }')
  p=$(percent "$cpu" "$wall")
  printf 'pacing    1,000,000 Float_Sqrt, headless --realtime, %s: %s s / 1 s: ratio %s (0.97..1.03) %s\n' \
    "$1" "$wall" "$r" "$(inside "$r" 0.97 1.03)"
  printf 'pacing    CPU meanwhile: %s %% of a core (< 10) %s\n' "$p" "$(inside "$p" 0 9.99)"
}
pacing "load as it is"
busy_start
load_note
pacing "two busy loops beside it"
busy_stop
load_note

# ---- Headless waiting and polling
measure idle 5 --headless --realtime --keys wait:1000000
report_idle "headless --realtime"
measure work 1000000 --headless --realtime
report_work "headless --realtime, a dot per poll" draw --headless --realtime
measure text 1000000 --headless --realtime
report_work "headless --realtime, a console character per poll" write --headless --realtime

# ---- The window under Xvfb
bench_display || { echo "window    skipped: no Xvfb"; exit 0; }
measure idle 5 --mute
report_idle "window under Xvfb"
measure work 1000000 --mute
report_work "window under Xvfb, a dot per poll" draw --mute
