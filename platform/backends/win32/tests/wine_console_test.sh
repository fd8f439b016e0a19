#!/usr/bin/env bash
# wine_console_test.sh - the Windows hanoi in a console: Wine's console on a real terminal (a
# tmux pane). The menu as the Linux program's headless page shows it (umlauts and the macrons
# under the title), a listing of 3 discs, back to the menu and out with Esc, and the terminal's
# settings, the cursor's line (ended) and the exit status after each way out (Esc, Ctrl+C), the
# text log that Ctrl+C puts in place of the old one, an 80 x 24 console, and a message on a bad
# command line.
# Usage: wine_console_test.sh path/to/hanoi.exe WINEPREFIX path/to/linux/hanoi
set -euo pipefail

command -v tmux >/dev/null || { echo "tmux is missing: run scripts/install-deps.sh"; exit 1; }
hanoi=$(realpath "$1")
prefix=$2
linux_hanoi=$3
[ -f "$hanoi" ] || { echo "FAIL: no $hanoi (run make windows first)"; exit 1; }
tmp=$(mktemp -d)
mkdir "$tmp/run"
session=wine-hanoi-$$
failures=0
tm() { tmux -L "$session" -f /dev/null "$@"; }
tm new-session -d -s keeper "sleep 3600"
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tm capture-pane -p -t "$session" || true
  failures=$((failures + 1))
}
screen() { tm capture-pane -p -t "$session"; }
keys() { tm send-keys -t "$session" "$@"; }

# Waits until the screen shows the fixed string $1 (up to $2 seconds, default 15: Wine starts
# slowly).
wait_for() {
  local deadline=$((SECONDS + ${2:-15}))
  while ! screen | grep -qF -- "$1"; do
    if ((SECONDS >= deadline)); then
      fail "screen never showed '$1'"
      return 1
    fi
    sleep 0.1
  done
}

# hanoi.exe with the arguments $@ in a fresh pane of $columns x $rows (in the folder $tmp/run),
# which records the terminal's settings before and after it and its exit status. No display: the
# console alone.
columns=100 rows=40
start() {
  tm kill-session -t "$session" 2>/dev/null || true
  rm -f "$tmp/before" "$tmp/after" "$tmp/status"
  cat >"$tmp/pane.sh" <<EOS
trap 'true' INT
export WINEPREFIX=$prefix WINEDEBUG=-all DISPLAY=
stty -a >"$tmp/before"
cd "$tmp/run"
wine "$hanoi" $*
echo \$? >"$tmp/status"
stty -a >"$tmp/after"
exec sleep 600
EOS
  tm new-session -d -s "$session" -x "$columns" -y "$rows" "bash $tmp/pane.sh"
  wait_for "Der Turm von Hanoi" 60
}

# Waits for hanoi to end, then compares the terminal's settings; $1 names the way out.
expect_restored() {
  local deadline=$((SECONDS + 15))
  while [ ! -s "$tmp/after" ]; do
    if ((SECONDS >= deadline)); then
      fail "$1: hanoi did not end"
      return 1
    fi
    sleep 0.1
  done
  if ! diff "$tmp/before" "$tmp/after" >"$tmp/diff"; then
    fail "$1: terminal settings differ afterwards"
    cat "$tmp/diff"
  fi
  # The shell's prompt starts on a line of its own.
  local column
  column=$(tm display-message -p -t "$session" '#{cursor_x}')
  [ "$column" = 0 ] || fail "$1: the cursor stands in column $column afterwards"
  echo "ok: $1 (exit status $(cat "$tmp/status"))"
}

# ---- The menu, against the Linux program's headless page.
start
expected=$("$linux_hanoi" --headless --keys "" | tr -d '\f')
shown=$(screen | head -n 19)
if [ "$shown" != "$(printf '%s\n' "$expected" | head -n 19)" ]; then
  fail "menu page differs from the headless page"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$shown") || true
elif ! screen | grep -qxF "                             ¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯"; then
  fail "no overline of 18 macrons under the title"
else
  echo "ok: menu page (with its overline of macrons)"
fi

keys Right && wait_for "<    4   >"
keys Left && wait_for "<    3   >"
keys + && wait_for "-   51   +"
keys - && wait_for "-   50   +"
keys F1 && wait_for "Animation AUS     [F1]"
echo "ok: cursor keys, + and -, F1"

# ---- A listing of 3 discs and its summary (with its umlaut).
keys Enter && wait_for "     7 Züge"
wait_for "Zeit (h:m:s): 0: 0:"
listing=$(screen | head -n 7)
want=$'Scheibe   1 von A nach B\nScheibe   2 von A nach C\nScheibe   1 von B nach C
Scheibe   3 von A nach B\nScheibe   1 von C nach A\nScheibe   2 von C nach B
Scheibe   1 von A nach B'
[ "$listing" = "$want" ] || fail "listing of 3 discs"
echo "ok: listing"
keys x && wait_for "Der Turm von Hanoi"
wait_for "Animation AUS"
keys Escape
expect_restored "Esc in the menu"
[ "$(cat "$tmp/status")" = 0 ] || fail "exit status after Esc: $(cat "$tmp/status")"

# Ctrl+C after a listing, with the cursor after "weiter mit einer Taste", and a text log: the
# log goes in place of the old file with the run up to then (empty: all of it is on the
# console, the log has the window's texts), and no temporary file stays beside it.
echo "old log" >"$tmp/run/log.txt"
start --text-log log.txt
keys F1 && wait_for "Animation AUS"
keys Enter && wait_for "Zeit (h:m:s)"
keys C-c
expect_restored "Ctrl+C after a listing"
if [ -s "$tmp/run/log.txt" ]; then
  fail "Ctrl+C: the old text log is still there: $(cat "$tmp/run/log.txt")"
elif [ "$(ls -A "$tmp/run")" != log.txt ]; then
  fail "Ctrl+C: more than the log in its folder: $(ls -A "$tmp/run" | tr '\n' ' ')"
else
  echo "ok: the text log of a run ended by Ctrl+C"
fi
[ "$(cat "$tmp/status")" = 130 ] || fail "exit status after Ctrl+C: $(cat "$tmp/status")"

# ---- An 80 x 24 console shows the page as the Linux program's terminal does: a listing of 5
# discs scrolls, its summary on the last row, no notice.
columns=80 rows=24
start
tm new-session -d -s linux -x 80 -y 24 "env -u DISPLAY '$linux_hanoi'; exec sleep 600"
for pane in "$session" linux; do
  tm send-keys -t "$pane" Right Right F1
done
wait_for "Animation AUS"
for pane in "$session" linux; do
  tm send-keys -t "$pane" Enter
done
wait_for "    31 Züge" && sleep 0.5
if [ "$(screen)" != "$(tm capture-pane -p -t linux)" ]; then
  fail "80 x 24: the screen differs from the Linux program's"
  diff <(tm capture-pane -p -t linux) <(screen) || true
else
  echo "ok: 80 x 24 as on Linux"
fi
keys x && wait_for "Der Turm von Hanoi"
keys Escape
expect_restored "Esc in an 80 x 24 console"

# ---- A message on the console: a bad command line, in German with its umlauts and quotes.
tm kill-session -t "$session" 2>/dev/null || true
tm new-session -d -s "$session" -x 100 -y 40 \
  "WINEPREFIX=$prefix WINEDEBUG=-all DISPLAY= wine '$hanoi' --speed 0; exec sleep 600"
want=$("$linux_hanoi" --speed 0 2>&1 || true)
wait_for "$want" && echo "ok: the message on a bad command line"

if ((failures > 0)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "all console checks passed"
