# bench-common.sh - what the benchmark scripts share. Sourced by them, not run:
#
#   source "$(dirname "$0")/bench-common.sh"
#   bench_build "${1:-build/release}" TARGET...   # cd to the project, configure, build; sets $build
#   bench_display || { echo "window    skipped: no Xvfb"; exit 0; }   # a private X server
#
# A script may define bench_cleanup_more; it runs at exit before the X server stops. $pid, when
# set, is a process of the script's own that is killed at exit.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bench_build() {  # $1 build dir, then targets
  build=$1
  shift
  [ -f "$build/CMakeCache.txt" ] ||
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target "$@" -j 2 >/dev/null
}

tmp=$(mktemp -d)
pid=""
bench_cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  busy_stop
  if declare -F bench_cleanup_more >/dev/null; then bench_cleanup_more; fi
  scripts/xvfb-fixture.sh stop "$tmp" >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap bench_cleanup EXIT

# Starts Xvfb and exports its DISPLAY; fails when there is none.
bench_display() {
  scripts/xvfb-fixture.sh start "$tmp" >/dev/null
  [ -f "$tmp/xvfb.display" ] || return 1
  DISPLAY=$(cat "$tmp/xvfb.display")
  export DISPLAY
}

# Wall time in microseconds, read by the shell itself: `date` would add a process start (about
# 2 ms here) to every figure it brackets. A stretch of a few ms is best read as
# t0=${EPOCHREALTIME/./} ... $((${EPOCHREALTIME/./} - t0)), without the subshell of $(now_us).
now_us() { echo "${EPOCHREALTIME/./}"; }
# The middle one of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
# The median wall time in microseconds of $1 runs of the command after it (output dropped).
median_of() {
  local n=$1 t0 times=()
  shift
  for _ in $(seq "$n"); do
    t0=${EPOCHREALTIME/./}
    "$@" >/dev/null
    times+=($((${EPOCHREALTIME/./} - t0)))
  done
  printf '%s\n' "${times[@]}" | median
}

# Start-up with the window: from launch until the program blocks in its first key wait, which
# it enters only after presenting its first picture. first_wait (built with the programs) reads
# the program's current system call from /proc every 0.5 ms; a tracer would stop the program at
# each of the hundreds of display round trips before its window shows and double the time.
# Median of 5 launches of the command; one line with the verdict (<= 50 ms), one with the
# program's own CPU time until then.
start_up_window() {  # $1: what the program shows when it waits; then the command
  local what=$1 out t c times=() cpus=()
  shift
  for _ in 1 2 3 4 5; do
    out=$("$build/platform/first_wait" "$@") || { echo "bench: no key wait at start-up" >&2; exit 1; }
    read -r t c <<<"$out"
    times+=("$t")
    cpus+=("$c")
  done
  t=$(printf '%s\n' "${times[@]}" | median)
  c=$(printf '%s\n' "${cpus[@]}" | median)
  t=$(awk -v t="$t" 'BEGIN { printf "%.1f", t / 1000 }')
  c=$(awk -v c="$c" 'BEGIN { printf "%.1f", c / 1000 }')
  printf 'start-up  window, launch to %s presented and waiting for a key: %s ms (<= 50) %s\n' \
    "$what" "$t" "$(inside "$t" 0.1 50)"
  printf 'start-up  window, CPU time of the program until then (median): %s ms\n' "$c"
}
# "ok" when lo <= v <= hi, else "MISSED".
inside() { awk -v v="$1" -v lo="$2" -v hi="$3" 'BEGIN { print (v >= lo && v <= hi ? "ok" : "MISSED") }'; }
# The peak resident set of process $1 so far, with its verdict (<= 20 MB); $2, when given, says
# what it ran.
peak_rss() {
  local rss
  rss=$(awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status")
  printf 'memory    peak resident set%s: %s MB (<= 20) %s\n' "${2:+ after $2}" "$rss" \
    "$(inside "$rss" 0 20)"
}
# CPU time of a process so far, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Share of a core that $pid uses over $2 seconds, after half a second to settle; one line with
# its verdict against the bound $3 (% of a core, default 2).
cpu() {  # $1: what runs; $2: seconds; $3: bound
  local c0 c1 r bound=${3:-2}
  sleep 0.5
  c0=$(per_thread "$pid" cpu)
  sleep "$2"
  c1=$(per_thread "$pid" cpu)
  r=$(awk -v d="$(growth "$c0" "$c1")" -v s="$2" 'BEGIN { printf "%.2f", 100 * d / 1e9 / s }')
  printf 'cpu       %s: %s %% of a core (< %s) %s\n' "$1" "$r" "$bound" \
    "$(awk -v r="$r" -v b="$bound" 'BEGIN { print (r < b ? "ok" : "MISSED") }')"
}


# "tid value" for each thread of $1: its CPU time in ns (cpu) or its wake-ups (voluntary context
# switches, each a wait that ended) so far.
per_thread() {  # $1 pid, $2 cpu | wakeups
  local t v
  for t in /proc/"$1"/task/*; do
    if [ "$2" = cpu ]; then
      read -r v _ <"$t/schedstat" 2>/dev/null || continue
    else
      v=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$t/status" 2>/dev/null) || continue
    fi
    [ -n "$v" ] && echo "${t##*/} $v"
  done
  return 0
}
# The growth between two per_thread samples, over the threads in both: a thread that ended in
# between (an audio device closed after its last sound) takes its counts along.
growth() { join <(sort <<<"$1") <(sort <<<"$2") | awk '{ s += $3 - $2 } END { printf "%d", s }'; }

# The cost of $pid waiting for a key over $2 seconds, after half a second to settle: its share of
# a core (target <= 0.5 %) and its wake-ups per second (target <= 5), one line with both verdicts.
idle() {  # $1: what waits; $2: seconds
  local c0 c1 w0 w1 r w
  sleep 0.5
  c0=$(per_thread "$pid" cpu)
  w0=$(per_thread "$pid" wakeups)
  sleep "$2"
  c1=$(per_thread "$pid" cpu)
  w1=$(per_thread "$pid" wakeups)
  r=$(awk -v d="$(growth "$c0" "$c1")" -v s="$2" 'BEGIN { printf "%.2f", 100 * d / 1e9 / s }')
  w=$(awk -v d="$(growth "$w0" "$w1")" -v s="$2" 'BEGIN { printf "%.1f", d / s }')
  printf 'idle      %s: %s %% of a core (<= 0.5) %s\n' "$1" "$r" "$(inside "$r" 0 0.5)"
  printf 'idle      %s: %s wake-ups per second (<= 5) %s\n' "$1" "$w" "$(inside "$w" 0 5)"
}

# The machine's load, printed with the figures: other work on it changes them.
load_note() { printf 'load      %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"; }

# Two busy loops at normal priority, as other work on a two-core machine; busy_stop ends them.
busy_pids=()
busy_start() {
  for _ in 1 2; do
    sh -c 'while :; do :; done' &
    busy_pids+=($!)
  done
}
busy_stop() {
  local p
  for p in "${busy_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${busy_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  busy_pids=()
}

# Waits up to 5 s for $pid to end after its last key; one line with its exit status ($1 says
# how it was asked to end).
expect_end() {
  for _ in $(seq 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "bench: the program did not end after $1" >&2
    exit 1
  fi
  local status=0
  wait "$pid" || status=$?
  pid=""
  echo "end       $1: exit status $status"
  [ "$status" -eq 0 ]
}

# Waits up to 30 s for the window titled $1 of the program $pid to show and sets $window to it;
# ends the benchmark when the program ends first or shows none.
find_window() {
  window=""
  for _ in $(seq 1500); do
    window=$(xdotool search --pid "$pid" --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && return 0
    kill -0 "$pid" 2>/dev/null || { echo "bench: $1 ended at start-up" >&2; exit 1; }
    sleep 0.02
  done
  echo "bench: no window '$1'" >&2
  exit 1
}

# Real key presses into the window $window.
press() { xdotool windowfocus --sync "$window" key --clearmodifiers "$@" >/dev/null; }
