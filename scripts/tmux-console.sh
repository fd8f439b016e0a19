# tmux-console.sh - what the tests of hanoi's console share, on Linux (hanoi/tests/
# terminal_test.sh) and on Windows under Wine (platform/backends/win32/tests/
# wine_console_test.sh): a tmux server of the test's own, reading the screen, and the checks of
# the menu and of a way out. Sourced; the test sets `session` (the pane's session name), `tmp`
# (its folder) and `patience` (seconds to wait for the screen), and its start() writes the
# terminal's settings before and after the program to $tmp/before and $tmp/after and the exit
# status to $tmp/status.

failures=0
# A tmux server of the test's own, without the user's configuration. An idle session keeps it
# alive between the panes: a server left without sessions exits, and a client that reaches it
# while it goes fails with "server exited unexpectedly". (Its name is no prefix of the others:
# tmux takes a prefix for a session name.)
tm() { tmux -L "$session" -f /dev/null "$@"; }
tm new-session -d -s keeper "sleep 3600"

fail() {
  echo "FAIL: $*"
  echo "--- screen:"
  tm capture-pane -p -t "$session" || true
  failures=$((failures + 1))
}

screen() { tm capture-pane -p -t "$session"; }
keys() { tm send-keys -t "$session" "$@"; }

# Waits until the screen shows the fixed string $1 (up to $2 seconds, default $patience).
wait_for() {
  local deadline=$((SECONDS + ${2:-$patience}))
  while ! screen | grep -qF -- "$1"; do
    if ((SECONDS >= deadline)); then
      fail "screen never showed '$1'"
      return 1
    fi
    sleep 0.05
  done
}

# Waits for the program to end, then compares the terminal's settings; $1 names the way out.
expect_restored() {
  local deadline=$((SECONDS + patience))
  while [ ! -s "$tmp/after" ]; do
    if ((SECONDS >= deadline)); then
      fail "$1: hanoi did not end"
      return 1
    fi
    sleep 0.05
  done
  # The settings, not the size: Wine's console sets the terminal's size on its own when a
  # console window is resized, and not always to the last size tmux gave the pane.
  if ! diff <(sed 's/rows [0-9]*; columns [0-9]*;//' "$tmp/before") \
    <(sed 's/rows [0-9]*; columns [0-9]*;//' "$tmp/after") >"$tmp/diff"; then
    fail "$1: terminal settings differ afterwards"
    cat "$tmp/diff"
  fi
  # The shell's prompt comes next: on a line of its own.
  local column
  column=$(tm display-message -p -t "$session" '#{cursor_x}')
  [ "$column" = 0 ] || fail "$1: the cursor stands in column $column afterwards"
  echo "ok: $1 (exit status $(cat "$tmp/status"))"
}

# The menu read off the screen against the page of a headless run of the Linux program $1.
expect_menu_page() {
  local expected shown
  expected=$("$1" --headless --keys "" | tr -d '\f')
  shown=$(screen | head -n 19)
  if [ "$shown" != "$(printf '%s\n' "$expected" | head -n 19)" ]; then
    fail "menu page differs from the headless page"
    diff <(printf '%s\n' "$expected") <(printf '%s\n' "$shown") || true
  elif ! screen | grep -qxF "                             ¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯¯"; then
    fail "no overline of 18 macrons under the title"
  else
    echo "ok: menu page (with its overline of macrons)"
  fi
}

# A listing of 3 discs from the menu at 3 discs without animation, with its summary; back to
# the menu.
expect_listing_of_3() {
  keys Enter && wait_for "Zeit (h:m:s): 0: 0:"
  wait_for "     7 Züge"
  local want=$'Scheibe   1 von A nach B\nScheibe   2 von A nach C\nScheibe   1 von B nach C
Scheibe   3 von A nach B\nScheibe   1 von C nach A\nScheibe   2 von C nach B
Scheibe   1 von A nach B'
  [ "$(screen | head -n 7)" = "$want" ] || fail "listing of 3 discs"
  echo "ok: listing"
  keys x && wait_for "Der Turm von Hanoi"
}
