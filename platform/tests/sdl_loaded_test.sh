#!/usr/bin/env bash
# sdl_loaded_test.sh PROGRAM DISPLAY_FILE - whether the program loads SDL: not in a headless
# run (and it does not link it), yes once its window is open. The dynamic loader reports what
# it loads (LD_DEBUG=files).
set -euo pipefail
program=$1
display_file=$2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail() { echo "FEHLER: $*" >&2; exit 1; }

if readelf -d "$program" | grep -q 'NEEDED.*libSDL2'; then fail "$program links SDL"; fi

LD_DEBUG=files "$program" --headless --keys "f2 esc" >/dev/null 2>"$log"
if grep -q 'file=libSDL2' "$log"; then fail "a headless run loaded SDL"; fi
grep -q 'file=libz' "$log" || fail "the loader's report is missing"

if [ ! -f "$display_file" ]; then
  # Where every test must run, the window half is no exception.
  [ -z "${REQUIRE_ALL_TESTS:-}" ] || fail "no X server for the window half (Xvfb did not start)"
  echo "Skipped: no X server for the window half."
  exit 77
fi
DISPLAY=$(cat "$display_file") LD_DEBUG=files "$program" --mute 2>"$log" &
pid=$!
# Up to 10 s until the program waits for a key, its window open.
for _ in $(seq 200); do
  read -r nr _ <"/proc/$pid/syscall" 2>/dev/null && [ "$nr" = 7 ] && break
  kill -0 "$pid" 2>/dev/null || fail "the window run ended: $(tail -n 3 "$log")"
  sleep 0.05
done
kill "$pid"
wait "$pid" 2>/dev/null || true
grep -q 'file=libSDL2' "$log" || fail "the window run did not load SDL"
echo "ok"
