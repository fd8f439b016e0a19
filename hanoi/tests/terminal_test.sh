#!/usr/bin/env bash
# terminal_test.sh - hanoi on a real terminal (a tmux pane): the menu as the user sees it, its
# keys, a listing, a listing stopped with Esc, the terminal's settings after every way out
# (Esc in the menu, Ctrl+C, SIGTERM, SIGHUP), the 80 x 25 page after a resize and after Ctrl+Z /
# fg, and an animated run without a display. With Xvfb, an animated run in a real window, its
# entries wrapped at column 80, its close button, an Esc typed behind a paste of other keys, and
# the display's server ending during a run.
# Usage: terminal_test.sh path/to/hanoi [path/to/hanoi_close_window]
set -euo pipefail

command -v tmux >/dev/null || { echo "tmux is missing: run scripts/install-deps.sh"; exit 1; }
hanoi=$(realpath "$1")
close_window=${2:-}
root=$(cd "$(dirname "$0")/../.." && pwd)
tmp=$(mktemp -d)
session=hanoi-test-$$
display=""
patience=5
source "$root/scripts/tmux-console.sh"
cleanup() {
  tm kill-server 2>/dev/null || true
  "$root/scripts/xvfb-fixture.sh" stop "$tmp/x" >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT

# Starts hanoi in a fresh pane; the pane records the terminal settings before and after it and
# its exit status. A caught INT keeps the shell alive when Ctrl+C reaches the whole group.
# With a window, a sanitizer build keeps its memory checks but not its leak check: libdbus,
# which SDL never shuts down, leaves blocks behind.
start() {
  tm kill-session -t "$session" 2>/dev/null || true
  tm kill-session -t "$session-shell" 2>/dev/null || true
  rm -f "$tmp/before" "$tmp/after" "$tmp/status"
  local asan=${ASAN_OPTIONS:-}
  [ -n "$display" ] && asan=${asan:+$asan:}detect_leaks=0
  cat >"$tmp/pane.sh" <<EOS
trap 'true' INT
export DISPLAY=$display ASAN_OPTIONS=$asan
stty -a >"$tmp/before"
"$hanoi"
echo \$? >"$tmp/status"
stty -a >"$tmp/after"
exec sleep 600
EOS
  tm new-session -d -s "$session" -x 100 -y 40 "bash $tmp/pane.sh"
  wait_for "Der Turm von Hanoi"
}

hanoi_pid() { pgrep -P "$(tm display -p -t "$session" '#{pane_pid}')" -x hanoi; }

# ---- The menu, read off the screen, against the program's own headless page.
start
expect_menu_page "$hanoi"

keys Right && wait_for "<    4   >"
keys Left && wait_for "<    3   >"
keys + && wait_for "-   51   +"
keys - && wait_for "-   50   +"
keys Left Left Left Left && wait_for "<   19   >"
keys Right Right Right && wait_for "<    2   >"
keys Left && wait_for "<    1   >"
keys F1 && wait_for "Animation AUS     [F1]"
echo "ok: cursor keys, + and -, F1"

# ---- A listing of 3 discs and its summary.
keys Right Right && wait_for "<    3   >"
expect_listing_of_3

# ---- A 20-disc listing stopped with Esc before disc 20 has moved: each pending level makes
# its own move, the last of which puts disc 20 on B.
keys Left Left Left && wait_for "<   20   >"
# Esc right behind Enter: a lone Esc is known as such after 50 ms, well inside the first half.
keys Enter Escape
wait_for "Zeit (h:m:s):" 10
count=$(screen | grep -oE '^ *[0-9]+ Züge' | grep -oE '[0-9]+' || echo 0)
last=$(screen | grep -B 2 -E '^ *[0-9]+ Züge' | head -n 1)
if ((count < 1 || count >= 524288)); then fail "stopped listing counted $count moves"; fi
[ "$last" = "Scheibe  20 von A nach B" ] || fail "stopped listing ended with '$last'"
echo "ok: Esc stopped the listing after $count moves"
keys Escape && wait_for "Der Turm von Hanoi"
wait_for "Animation AUS"
keys Escape
expect_restored "Esc in the menu"
[ "$(cat "$tmp/status")" = 0 ] || fail "exit status after Esc: $(cat "$tmp/status")"

# ---- No display (DISPLAY is empty here): the animated run is listed after a line saying why,
# and the program carries on.
start
keys Enter && wait_for "Kein Grafikbildschirm: die Züge werden aufgelistet."
wait_for "     7 Züge"
[ "$(screen | sed -n 2p)" = "Scheibe   1 von A nach B" ] || fail "no listing without a display"
echo "ok: without a display the run is listed"
keys x && wait_for "Animation  AN"
keys Escape
expect_restored "Esc in the menu after a run without a display"
[ "$(cat "$tmp/status")" = 0 ] || fail "exit status without a display: $(cat "$tmp/status")"

# ---- The usual terminal of 80 x 24, one row short of the page: no notice, the menu and its
# keys as on a larger one, and a listing that scrolls shows its last rows, also after a repaint.
start
tm resize-window -t "$session" -x 80 -y 24
keys Right && wait_for "<    4   >"
if screen | grep -qF "Bitte das Terminal"; then fail "a notice at 80 x 24"; fi
[ "$(screen | head -n 1)" = "                             Der Turm von Hanoi" ] || fail "menu at 80 x 24"
keys F1 Right Enter && wait_for "    31 Züge"
[ "$(screen | tail -n 1)" = "Zeit (h:m:s): 0: 0: 0" ] || fail "the summary is not on the last row at 80 x 24"
scrolled=$(screen)
tm resize-window -t "$session" -x 100 -y 40 && sleep 0.3
tm resize-window -t "$session" -x 80 -y 24 && sleep 0.5
[ "$(screen)" = "$scrolled" ] || { fail "the repaint at 80 x 24 differs"; diff <(echo "$scrolled") <(screen) || true; }
keys x && wait_for "Animation AUS"
echo "ok: 80 x 24 shows the menu, a listing and its repaint"
tm resize-window -t "$session" -x 100 -y 40  # the size the settings were taken at
keys Escape
expect_restored "Esc at 80 x 24"

# ---- The page: a terminal smaller than 80 x 24 shows one notice with the size needed; large
# enough again, it shows the page as it was.
start
tm resize-window -t "$session" -x 60 -y 20
wait_for "Bitte das Terminal auf mindestens 80 × 24 Zeichen"
[ "$(screen | grep -c .)" -le 2 ] || fail "more than the notice on a small terminal"
keys Right  # the program goes on meanwhile
tm resize-window -t "$session" -x 100 -y 40
wait_for "<    4   >"
[ "$(screen | head -n 1)" = "                             Der Turm von Hanoi" ] ||
  fail "the page is not back after the resize"
echo "ok: notice on a small terminal, the page back when it is large enough"
keys Escape
expect_restored "Esc after a resize"

# Ctrl+Z and fg in an interactive shell: the shell writes on the screen, fg brings the page back.
tm kill-session -t "$session" 2>/dev/null || true
tm new-session -d -s "$session-shell" -x 100 -y 40 "env -i PATH=\"$PATH\" TERM=screen DISPLAY= bash --norc --noprofile -i"
tm send-keys -t "$session-shell" "PS1='$ '; '$hanoi'" Enter
shell_screen() { tm capture-pane -p -t "$session-shell"; }
for _ in $(seq 100); do shell_screen | grep -qF "Der Turm von Hanoi" && break; sleep 0.05; done
tm send-keys -t "$session-shell" Right
for _ in $(seq 100); do shell_screen | grep -qF "<    4   >" && break; sleep 0.05; done
tm send-keys -t "$session-shell" C-z
for _ in $(seq 100); do shell_screen | grep -qF "Stopped" && break; sleep 0.05; done
shell_screen | grep -qF "Stopped" || fail "Ctrl+Z did not stop hanoi"
tm send-keys -t "$session-shell" "fg" Enter
for _ in $(seq 100); do ! shell_screen | grep -qF "Stopped" && break; sleep 0.05; done
if shell_screen | grep -qF "Stopped" || [ "$(shell_screen | sed -n 7p)" != "                                 <    4   >" ]; then
  fail "the page is not back after fg"
  shell_screen
else
  echo "ok: Ctrl+Z and fg bring the page back"
fi
tm send-keys -t "$session-shell" Escape
tm kill-session -t "$session-shell" 2>/dev/null || true

# ---- Other ways out: each leaves the terminal as it was.
start
keys C-c
expect_restored "Ctrl+C in the menu"

start
keys F1 Left Left Left Enter && sleep 0.3
keys C-c
expect_restored "Ctrl+C during a listing"

start
keys F1 Enter && wait_for "Zeit (h:m:s):"
kill -TERM "$(hanoi_pid)"
expect_restored "SIGTERM in the summary"

start
keys F1 Left Left Left Enter && sleep 0.3
kill -HUP "$(hanoi_pid)"
expect_restored "SIGHUP during a listing"

start
kill -TERM "$(hanoi_pid)"
expect_restored "SIGTERM in the menu"

# ---- With a display: an animated run shows its entries on the terminal, ten to a line of 80
# columns whatever the terminal's width; the window's close button stops the run as Esc does,
# the window goes and the program carries on in the terminal.
if [ -n "$close_window" ]; then
  "$root/scripts/xvfb-fixture.sh" start "$tmp/x" >/dev/null 2>&1 || true
  [ -f "$tmp/x/xvfb.display" ] && display=$(cat "$tmp/x/xvfb.display")
fi
if [ -n "$display" ]; then
  start
  for _ in $(seq 50); do keys -; done
  wait_for "-    0   +"
  keys Right Right Enter && wait_for "    31 Züge" 10
  entries=$(screen | head -n 4)
  want='  1AB     2AC     1BC     3AB     1CA     2CB     1AB     4AC     1BC     2BA
  1CA     3BC     1AB     2AC     1BC     5AB     1CA     2CB     1AB     3CA
  1BC     2BA     1CA     4CB     1AB     2AC     1BC     3AB     1CA     2CB
  1AB'
  [ "$entries" = "$want" ] || fail "entries of an animated run not wrapped at column 80"
  echo "ok: animated run in a window, its entries wrapped at column 80"
  keys x && wait_for "Animation  AN"
  # Pause 20: 0.4 s a move, the 31 moves far longer than it takes to press the close button.
  for _ in $(seq 20); do keys +; done
  wait_for "-   20   +"
  keys Enter && wait_for "  1AB     2AC   " 10
  DISPLAY=$display "$close_window" hanoi || fail "no hanoi window to close"
  wait_for "Zeit (h:m:s):" 5
  # As after Esc: each pending level makes its own move, disc 5 last.
  count=$(screen | grep -oE '^ *[0-9]+ Züge' | grep -oE '[0-9]+' || echo 0)
  last=$(screen | grep -B 1 -E '^ *[0-9]+ Züge' | head -n 1 | grep -oE '[0-9]+[ABC]{2} *$' || true)
  if ((count < 5 || count >= 31)) || [ "${last%% *}" != 5AB ]; then
    fail "the close button did not stop the run ($count moves, the last $last)"
  fi
  hanoi_pid >/dev/null || fail "hanoi ended with the close button"
  if DISPLAY=$display xdotool search --onlyvisible --name '^hanoi$' >/dev/null 2>&1; then
    fail "the window stayed after the close button"
  fi
  echo "ok: the close button stopped the run after $count moves; hanoi carries on"
  keys x && wait_for "Animation  AN"
  keys Escape
  expect_restored "Esc in the menu after the close button"
  [ "$(cat "$tmp/status")" = 0 ] || fail "exit status after closing: $(cat "$tmp/status")"

  # An Esc typed behind a paste of other keys stops the run at the next move: pause 30 (0.9 s
  # per move) and 3 discs; the keys arrive during the first pause, so the first move's look at
  # the keys finds the Esc, and only the pending levels move (3 moves, not all 7).
  start
  for _ in $(seq 20); do keys -; done
  wait_for "-   30   +"
  keys Enter && sleep 0.3
  keys -l abcdefghijkl && keys Escape
  wait_for "Zeit (h:m:s):" 15
  count=$(screen | grep -oE '^ *[0-9]+ Züge' | grep -oE '[0-9]+' || echo 0)
  [ "$count" = 3 ] || fail "Esc behind 12 other keys: $count moves, not 3"
  echo "ok: Esc behind 12 other keys stopped the animated run after $count moves"
  keys x && wait_for "Der Turm von Hanoi"
  keys Escape
  expect_restored "Esc in the menu after a stopped animated run"

  # At pause 100 a move waits 10 s: Esc and the close button stop the run at once all the same.
  for way in Esc close; do
    start
    for _ in $(seq 50); do keys +; done
    wait_for "-  100   +"
    keys Enter && sleep 1
    started=$(date +%s%N)
    if [ "$way" = Esc ]; then keys Escape; else DISPLAY=$display "$close_window" hanoi; fi
    wait_for "Zeit (h:m:s):" 5
    took=$((($(date +%s%N) - started) / 1000000))
    ((took < 1000)) || fail "$way at pause 100 took $took ms"
    echo "ok: $way at pause 100 stopped the run in $took ms (with tmux's own delay)"
    keys x && wait_for "Animation  AN"
    keys Escape
    expect_restored "Esc in the menu after a stop at pause 100"
  done

  start
  keys Enter && wait_for "  1AB   " 10
  keys C-c
  expect_restored "Ctrl+C during an animated run"

  start
  keys Enter && wait_for "  1AB   " 10
  kill -HUP "$(hanoi_pid)"
  expect_restored "SIGHUP during an animated run"

  # The display's server ends during an animated run (a logout, a lost SSH forwarding): as
  # after the close button the run stops with its summary, and hanoi carries on in the
  # terminal, where it lists its runs from then on. Last: the display is gone for good.
  start
  for _ in $(seq 30); do keys -; done
  wait_for "-   20   +"
  keys Right Right Enter && wait_for "  1AB     2AC   " 10
  "$root/scripts/xvfb-fixture.sh" stop "$tmp/x"
  wait_for "Zeit (h:m:s):" 5
  count=$(screen | grep -oE '^ *[0-9]+ Züge' | grep -oE '[0-9]+' || echo 0)
  ((count >= 1 && count < 31)) || fail "the lost display did not stop the run ($count moves)"
  hanoi_pid >/dev/null || fail "hanoi ended with its display"
  if screen | grep -qiE 'X connection|XIO|error'; then fail "a foreign line on the terminal"; fi
  echo "ok: the lost display stopped the run after $count moves; hanoi carries on"
  keys x && wait_for "Animation  AN"
  keys Enter && wait_for "Kein Grafikbildschirm: die Züge werden aufgelistet."
  wait_for "    31 Züge"
  keys x && wait_for "Animation  AN"
  keys Escape
  expect_restored "Esc in the menu after the display was lost"
  [ "$(cat "$tmp/status")" = 0 ] || fail "exit status after the lost display: $(cat "$tmp/status")"
elif [ -n "${REQUIRE_ALL_TESTS:-}" ]; then
  fail "no Xvfb for the window checks"
else
  echo "skipped: window checks (no Xvfb)"
  ((failures > 0)) || exit 77
fi

if ((failures > 0)); then
  echo "$failures failure(s)"
  exit 1
fi
echo "all terminal checks passed"
