#!/usr/bin/env bash
# bench-hanoi.sh - hanoi's speed and idle cost against its targets, printed as ratios.
#
#   listing   20-disc listing, headless, into a pipe  /  a minimal C++ program writing the same
#             bytes through one buffered stream (compiled here)            target <= 1.2
#   animated  20-disc animated run at pause 0, headless, in moves per second
#                                                         target >= 2,000,000
#   window    the same run in a real window under Xvfb  /  headless        target <= 2.5
#   idle      CPU and wake-ups while the menu and the summary wait for a key (tmux)
#                                                         target <= 0.5 % of a core, <= 5 / s
#   memory    peak resident set after an animated run in the window        target <= 20 MB
#
# Each ratio compares the medians of RUNS (default 9) alternating runs of its two commands: the
# runs take tens of ms, and a shared machine moves single ones by a third.
# Usage: [RUNS=N] scripts/bench-hanoi.sh [BUILD_DIR]   (default build/release, configured and
# built here)
source "$(dirname "$0")/bench-common.sh"
bench_build "${1:-build/release}" hanoi
hanoi=$(realpath "$build/hanoi/hanoi")
session=hanoi-bench-$$
tm() { tmux -L "$session" -f /dev/null "$@"; }  # a tmux server of our own
bench_cleanup_more() { tm kill-server 2>/dev/null || true; }
runs=${RUNS:-9}

# Wall time in microseconds of one run of the command "$@" (which prints nothing).
wall_us() {
  local t0=${EPOCHREALTIME/./}
  "$@"
  echo $((${EPOCHREALTIME/./} - t0))
}

# Median wall times in seconds of the commands $1 and $2, run alternately $runs times each so
# that both meet the same load from other work on the machine: sets best_a and best_b.
median_s() { sort -n | awk '{ v[NR] = $1 } END { printf "%.3f", v[int((NR + 1) / 2)] / 1e6 }'; }
best_pair() {
  local a=() b=()
  for _ in $(seq "$runs"); do
    a+=("$(wall_us "$1")")
    b+=("$(wall_us "$2")")
  done
  best_a=$(printf '%s\n' "${a[@]}" | median_s)
  best_b=$(printf '%s\n' "${b[@]}" | median_s)
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }

verdict() { awk -v r="$1" -v t="$2" 'BEGIN { print (r <= t ? "ok" : "TOO SLOW") }'; }

# ---- The reference: the listing's bytes through one buffered stream, framed by what hanoi
# writes before and after it (menu pages, summary), so that both write the same bytes.
cat >"$tmp/reference.cpp" <<'CPP'
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

static char line[] = "Scheibe   1 von A nach B\n";

static void move(int disc, char from, char to) {
  line[8] = disc >= 100 ? char('0' + disc / 100) : ' ';
  line[9] = disc >= 10 ? char('0' + disc / 10 % 10) : ' ';
  line[10] = char('0' + disc % 10);
  line[16] = from;
  line[23] = to;
  std::fwrite(line, 1, sizeof line - 1, stdout);
}

static void solve(int n, char from, char to, char via) {
  if (n <= 0) return;
  solve(n - 1, from, via, to);
  move(n, from, to);
  solve(n - 1, via, to, from);
}

static void copy(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  std::fwrite(text.str().data(), 1, text.str().size(), stdout);
}

int main(int, char** argv) {
  copy(argv[1]);
  solve(20, 'A', 'B', 'C');
  copy(argv[2]);
}
CPP
g++ -std=c++20 -O2 -o "$tmp/reference" "$tmp/reference.cpp"

listing_keys="f1 left left left enter"
run_listing() { "$hanoi" --headless --clock 12:00:00 --keys "$listing_keys" | cat >"$1"; }
run_listing "$tmp/hanoi.out"
# Everything up to the run's clear-screen, and the summary after the last move.
last_ff=$(grep -a -b -o $'\f' "$tmp/hanoi.out" | tail -n 1 | cut -d: -f1)
head -c $((last_ff + 1)) "$tmp/hanoi.out" >"$tmp/prefix"
tail -n 3 "$tmp/hanoi.out" >"$tmp/suffix"
"$tmp/reference" "$tmp/prefix" "$tmp/suffix" | cat >"$tmp/reference.out"
if ! cmp -s "$tmp/hanoi.out" "$tmp/reference.out"; then
  echo "the reference does not write hanoi's bytes:" >&2
  cmp "$tmp/hanoi.out" "$tmp/reference.out" >&2 || true
  exit 1
fi
bytes=$(stat -c %s "$tmp/hanoi.out")

run_listing_quiet() { run_listing /dev/null; }
run_reference() { "$tmp/reference" "$tmp/prefix" "$tmp/suffix" | cat >/dev/null; }
load_note
best_pair run_listing_quiet run_reference
t_listing=$best_a t_reference=$best_b
r=$(ratio "$t_listing" "$t_reference")
printf 'listing   hanoi %ss, reference %ss (%s bytes): ratio %s (<= 1.2) %s\n' \
  "$t_listing" "$t_reference" "$bytes" "$r" "$(verdict "$r" 1.2)"

# ---- Animated, headless: 50 times "-" sets the pause to 0; 20 discs take 2^20 - 1 moves.
animated_keys="$(printf -- '- %.0s' $(seq 50))left left left enter"
run_animated() { "$hanoi" --headless --clock 12:00:00 --keys "$animated_keys" | cat >/dev/null; }
best_pair run_animated run_listing_quiet
t_animated=$best_a
moves=$(awk -v t="$t_animated" 'BEGIN { printf "%.0f", 1048575 / t }')
printf 'animated  headless %ss: %s moves per second (>= 2000000) %s\n' "$t_animated" "$moves" \
  "$(awk -v m="$moves" 'BEGIN { print (m >= 2000000 ? "ok" : "TOO SLOW") }')"

# ---- Animated in a real window under Xvfb: the keys come from a pipe in terminal coding. The
# window may still send keys, so the end of the input does not end the summary's wait: once the
# summary shows, "x" ends it, and the end of the input then ends the program in the menu.
# The text up to the summary's "Zeit (h:m:s)" has the same length in every run, found once: the
# reader of the output waits for exactly that many bytes and then has "x" sent, so no polling
# adds its delay (or its processes) to the run.
if bench_display; then
  display=$DISPLAY
  run_keys() {  # pause 0, 20 discs, start
    printf -- '-%.0s' $(seq 50)
    printf '\e[D\e[D\e[D\r'
  }
  keys_until_summary() {
    run_keys
    read -r _ <"$tmp/summary.fifo"
    printf x
  }
  read_past_summary() {  # $1: the bytes up to the summary
    head -c "$1" >/dev/null
    echo >"$tmp/summary.fifo"
    cat >"$tmp/window.out"
  }
  mkfifo "$tmp/summary.fifo"
  # Once, the output goes to a file that is looked at until the summary shows.
  : >"$tmp/window.out"
  {
    run_keys
    for _ in $(seq 3000); do  # 30 s at most
      tail -c 40 "$tmp/window.out" | grep -qF 'Zeit (h:m:s)' && break
      sleep 0.01
    done
    printf x
  } | DISPLAY=$display "$hanoi" --mute >"$tmp/window.out"
  at=$(grep -abo 'Zeit (h:m:s)' "$tmp/window.out" | tail -n 1 | cut -d: -f1)
  summary_bytes=$((at + 12))
  run_window() {
    keys_until_summary | DISPLAY=$display "$hanoi" --mute | read_past_summary "$summary_bytes"
  }
  best_pair run_window run_animated
  t_window=$best_a t_animated=$best_b
  r=$(ratio "$t_window" "$t_animated")
  printf 'window    Xvfb %ss / headless %ss: ratio %s (<= 2.5) %s\n' \
    "$t_window" "$t_animated" "$r" "$(verdict "$r" 2.5)"
else
  echo "window    skipped: no Xvfb"
fi

# ---- Idle CPU, on a real terminal: the menu, the summary of a listing and, with a display, the
# summary of an animated run with its window open.
idle_cpu() {  # $1: what waits, $2: its pid (default: the tmux pane's); measures 5 s
  local pid
  pid=${2:-$(tm display -p -t "$session" '#{pane_pid}')}  # the pane runs hanoi itself (exec)
  idle "$1" 5
}
wait_screen() {
  for _ in $(seq 200); do
    tm capture-pane -p -t "$session" | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "bench: the screen never showed '$1'" >&2
  return 1
}
tm new-session -d -s "$session" -x 100 -y 40 "DISPLAY=${display:-} exec '$hanoi' --mute"
wait_screen "Der Turm von Hanoi"
idle_cpu "menu"
tm send-keys -t "$session" F1 Enter
wait_screen "Zeit (h:m:s)"
idle_cpu "summary of a listing"
if [ -n "${display:-}" ]; then
  tm send-keys -t "$session" x
  wait_screen "Animation AUS"
  tm send-keys -t "$session" F1
  wait_screen "Animation  AN"
  for _ in $(seq 50); do tm send-keys -t "$session" -; done
  wait_screen "-    0   +"
  tm send-keys -t "$session" Enter
  wait_screen "Zeit (h:m:s)"
  idle_cpu "summary of an animated run, window open"
  peak_rss "$(tm display -p -t "$session" '#{pane_pid}')" "an animated run in the window"
  # Keys from a pipe that has ended: only the window can still send keys, and it alone is waited
  # on (the ended input must not turn the wait into a spin).
  { printf -- '-%.0s' $(seq 50); printf '\r'; } | DISPLAY=$display "$hanoi" --mute >"$tmp/ended.out" &
  ended=$!  # hanoi, the last command of the pipeline
  for _ in $(seq 200); do grep -qF 'Zeit (h:m:s)' "$tmp/ended.out" && break; sleep 0.05; done
  idle_cpu "summary of an animated run, window open, input ended" "$ended"
  kill "$ended" 2>/dev/null || true
fi
