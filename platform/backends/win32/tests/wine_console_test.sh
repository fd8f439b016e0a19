#!/usr/bin/env bash
# wine_console_test.sh - the Windows hanoi in a console: Wine's console on a real terminal (a
# tmux pane). The menu as the Linux program's headless page shows it (umlauts and the macrons
# under the title), a listing of 3 discs, back to the menu and out with Esc, and the terminal's
# settings, the cursor's line (ended) and the exit status after each way out (Esc, Ctrl+C), the
# text log that Ctrl+C puts in place of the old one, an 80 x 24 console, a smaller one and its
# resizes, and a message on a bad command line.
# Usage: wine_console_test.sh path/to/hanoi.exe WINEPREFIX path/to/linux/hanoi
#        path/to/console_size.exe
set -euo pipefail

command -v tmux >/dev/null || { echo "tmux is missing: run scripts/install-deps.sh"; exit 1; }
hanoi=$(realpath "$1")
prefix=$2
linux_hanoi=$3
console_size=$(realpath "$4")
for exe in "$hanoi" "$console_size"; do
  [ -f "$exe" ] || { echo "FAIL: no $exe (run make windows first)"; exit 1; }
done
tmp=$(mktemp -d)
mkdir "$tmp/run"
session=wine-hanoi-$$
patience=15  # Wine starts slowly
source "$(dirname "$0")/../../../../scripts/tmux-console.sh"
cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# hanoi.exe with the arguments $@ in a fresh pane of $columns x $rows (in the folder $tmp/run),
# which records the terminal's settings before and after it and its exit status. No display: the
# console alone. start() then waits for the menu.
columns=100 rows=40
launch() {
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
}
start() {
  launch "$@"
  wait_for "Der Turm von Hanoi" 60
}

# Waits until the screen is $1 and nothing else; $2 says what it shows.
expect_screen() {
  local deadline=$((SECONDS + patience))
  until [ "$(screen)" = "$1" ]; do
    if ((SECONDS >= deadline)); then
      fail "$2"
      diff <(printf '%s\n' "$1") <(printf '%s\n' "$(screen)") || true
      return 1
    fi
    sleep 0.05
  done
  echo "ok: $2"
}

# ---- The menu, against the Linux program's headless page.
start
expect_menu_page "$linux_hanoi"

keys Right && wait_for "<    4   >"
keys Left && wait_for "<    3   >"
keys + && wait_for "-   51   +"
keys - && wait_for "-   50   +"
keys F1 && wait_for "Animation AUS     [F1]"
echo "ok: cursor keys, + and -, F1"

# ---- A listing of 3 discs and its summary (with its umlaut).
expect_listing_of_3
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

# ---- A console window smaller than 80 x 24 shows the notice with the size needed, in lines of
# its width, and follows a resize; large enough again, it shows the page. Wine's console on a
# terminal does not follow a resize of the terminal: console_size resizes it as dragging the
# window's edge does on Windows, and tmux the pane with it.
resize_console() {
  tm resize-window -t "$session" -x "$1" -y "$2"
  WINEPREFIX=$prefix WINEDEBUG=-all DISPLAY= wine "$console_size" hanoi.exe "$1" "$2" ||
    fail "console_size $1 x $2"
}
columns=79 rows=23
launch
expect_screen "Bitte das Konsolenfenster auf mindestens 80 × 24 Zeichen vergrößern (jetzt 79 ×
 23)." "the notice at 79 x 23"
keys Right  # the program goes on meanwhile
resize_console 60 20
expect_screen "Bitte das Konsolenfenster auf mindestens 80 × 24 Zeichen ver
größern (jetzt 60 × 20)." "the notice after a resize to 60 x 20"
resize_console 100 40
wait_for "<    4   >"
[ "$(screen | head -n 1)" = "                             Der Turm von Hanoi" ] ||
  fail "the page is not back at 100 x 40"
if screen | grep -qF "Konsolenfenster"; then fail "the notice stays at 100 x 40"; fi
echo "ok: the page back at 100 x 40"
resize_console 79 23  # the size the settings were taken at
wait_for "(jetzt 79 ×"
keys Escape
expect_restored "Esc with the notice"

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
