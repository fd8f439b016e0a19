#!/usr/bin/env bash
# display_test.sh - a program that has only its window, when there is no display for it: its
# server ends under it (a logout, a crashed session, a lost SSH forwarding), or the display
# named does not answer. The program ends with status 1 and one German line on stderr, whether
# it waits for a key or works, and nothing a library says reaches the user.
# Usage: display_test.sh path/to/snake path/to/strahlbild
set -uo pipefail

snake=$1
strahlbild=$2
root=$(cd "$(dirname "$0")/../../../.." && pwd)
tmp=$(mktemp -d)
trap '"$root/scripts/xvfb-fixture.sh" stop "$tmp/x" >/dev/null 2>&1; rm -rf "$tmp"' EXIT
failures=0
# SDL's video is left as it is when its display goes: a sanitizer build checks memory, not leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

# Each case: a name, the program, the keys typed into its window before the server ends.
cases=(
  "snake waiting in its menu|$snake|"
  "snake in a game|$snake|Return"
  "strahlbild waiting on its title page|$strahlbild|"
  "strahlbild drawing its experiment|$strahlbild|Return 5 Return 1 0 0 Return"
)

# Checks a run that ended: $1 names it, $2 its status, $3 the one line wanted on stderr (in
# $tmp/err); nothing on stdout ($tmp/out).
expect_one_line() {
  if [ "$2" != 1 ] || [ "$(cat "$tmp/err")" != "$3" ] || [ -s "$tmp/out" ]; then
    echo "FAIL: $1: status $2, stderr:"
    cat "$tmp/err"
    failures=$((failures + 1))
  else
    echo "ok: $1"
  fi
}

# No display answers: the X display named is not there (SDL then tries Wayland too, whose library
# complains of a session without XDG_RUNTIME_DIR), or only a Wayland display is named.
for env in "DISPLAY=:4711" "DISPLAY= WAYLAND_DISPLAY=wayland-4711"; do
  for program in "$snake" "$strahlbild"; do
    name=$(basename "$program")
    # shellcheck disable=SC2086 # the settings are words
    env -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY $env "$program" >"$tmp/out" 2>"$tmp/err"
    status=$?
    expect_one_line "$name with $env" "$status" "$name: Kein Bildschirm für das Grafikfenster gefunden (ist DISPLAY gesetzt?). Ohne Fenster läuft das Programm mit --headless."
  done
done

for case in "${cases[@]}"; do
  IFS='|' read -r what program keys <<<"$case"
  "$root/scripts/xvfb-fixture.sh" start "$tmp/x" >/dev/null 2>&1
  if [ ! -f "$tmp/x/xvfb.display" ]; then
    [ -z "${REQUIRE_ALL_TESTS:-}" ] || { echo "FAIL: no Xvfb for the cases of a lost display"; exit 1; }
    echo "Skipped: no Xvfb for the cases of a lost display."
    exit 77
  fi
  display=$(cat "$tmp/x/xvfb.display")
  name=$(basename "$program")
  DISPLAY=$display "$program" >"$tmp/out" 2>"$tmp/err" &
  pid=$!
  if ! DISPLAY=$display xdotool search --sync --onlyvisible --name "^$name" >"$tmp/window"; then
    echo "FAIL: $what: no window"
    failures=$((failures + 1))
    kill "$pid"
    continue
  fi
  # shellcheck disable=SC2086 # the keys are words
  [ -n "$keys" ] && DISPLAY=$display xdotool windowfocus --sync "$(head -n 1 "$tmp/window")" key $keys
  sleep 0.3
  "$root/scripts/xvfb-fixture.sh" stop "$tmp/x"
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAIL: $what: still running 5 s after the display went"
    kill -9 "$pid"
    failures=$((failures + 1))
    continue
  fi
  wait "$pid"
  status=$?
  expect_one_line "$what" "$status" "$name: Die Verbindung zum Grafikbildschirm ging verloren."
done

((failures == 0)) || { echo "$failures failure(s)"; exit 1; }
