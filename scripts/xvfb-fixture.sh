#!/usr/bin/env bash
# xvfb-fixture.sh - a private X server for the window tests, started and stopped by CTest.
#
#   xvfb-fixture.sh start DIR   starts Xvfb on a free display; writes DIR/xvfb.display (e.g.
#                               ":95") and DIR/xvfb.pid once the server answers
#   xvfb-fixture.sh stop DIR    stops it and removes both files
# A third argument sets the screen (default 1024x768x24).
#
# The window tests read DIR/xvfb.display. When Xvfb is not installed or will not start, `start`
# says why on stderr and writes no display file. Where every test must run (REQUIRE_ALL_TESTS=1:
# make test, CI) it then fails, and so does every test that needs it; in any other build it
# succeeds, and the tests that need it skip, saying why.
set -uo pipefail

command=${1:-}
dir=${2:-.}
screen=${3:-1024x768x24}
display_file=$dir/xvfb.display
pid_file=$dir/xvfb.pid

stop() {
  if [ -f "$pid_file" ]; then
    pid=$(cat "$pid_file")
    # Only our own server: the pid must still be an Xvfb process.
    if [ -n "$pid" ] && [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = Xvfb ]; then
      kill "$pid" 2>/dev/null
      for _ in $(seq 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      kill -9 "$pid" 2>/dev/null
    fi
  fi
  rm -f "$display_file" "$pid_file"
}

# Says why there is no X server; fails where every test must run.
no_server() {
  echo "xvfb-fixture: $1" >&2
  [ -z "${REQUIRE_ALL_TESTS:-}" ]
}

start() {
  stop
  if ! command -v Xvfb >/dev/null; then
    no_server "Xvfb is not installed; the window tests cannot run"
    return
  fi
  mkdir -p "$dir"
  # -displayfd: the server picks a free display number itself and writes it to the pipe once
  # it is ready for clients, so parallel test runs never race for the same number.
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/xvfb-fixture.XXXXXX")
  mkfifo "$fifo" || { no_server "no FIFO for Xvfb's display number"; return; }
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$fifo" \
    </dev/null >"$dir/xvfb.log" 2>&1 &
  pid=$!
  number=""
  # The read ends when Xvfb writes its number, or with nothing when it dies first.
  exec 4<"$fifo"
  read -r -t 10 number <&4
  exec 4<&-
  rm -f "$fifo"
  if [ -z "$number" ] || ! kill -0 "$pid" 2>/dev/null; then
    kill "$pid" 2>/dev/null
    no_server "Xvfb did not start (see $dir/xvfb.log); the window tests cannot run"
    return
  fi
  echo "$pid" >"$pid_file"
  # The number arrives once the server accepts clients; xdpyinfo, when there, confirms it.
  command -v xdpyinfo >/dev/null || xdpyinfo() { true; }
  for _ in $(seq 50); do
    if DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
      echo ":$number" >"$display_file"
      echo "xvfb-fixture: Xvfb on :$number (pid $pid)"
      return 0
    fi
    sleep 0.1
  done
  stop
  no_server "Xvfb on :$number does not answer; the window tests cannot run"
}

case $command in
  start) start ;;
  stop) stop ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
