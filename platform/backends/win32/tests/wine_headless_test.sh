#!/usr/bin/env bash
# wine_headless_test.sh - --headless on Windows (under Wine) as on Linux: for the same key
# scripts the same text logs and console text byte for byte, and the same PNG files (one
# encoder on both systems, so the same bytes, and so the same pixels); the same help but for
# the exit statuses.
# Usage: wine_headless_test.sh WINDOWS-BUILD-DIR WINEPREFIX LINUX-BUILD-DIR
set -euo pipefail
win=$(realpath "$1")
export WINEPREFIX=$2 WINEDEBUG=-all DISPLAY=
linux=$(realpath "$3")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# $1 program, $2 key script (the token SHOT stands for a mid-run screenshot's file), then more
# options.
compare() {
  local program=$1 keys=$2 side exe status before=$failures
  shift 2
  for side in linux windows; do
    mkdir -p "$tmp/$side"
    if [ $side = linux ]; then exe=("$linux/$program/$program"); else exe=(wine "$win/$program/$program.exe"); fi
    status=0
    (cd "$tmp/$side" && "${exe[@]}" --headless --mute --clock 10:07:00 \
      --keys "${keys//SHOT/shot:mid.png}" --screenshot end.png --text-log log.txt "$@" \
      >console.txt 2>errors.txt) || status=$?
    echo $status >"$tmp/$side/status.txt"
  done
  for file in status.txt console.txt errors.txt log.txt end.png mid.png; do
    [ -f "$tmp/linux/$file" ] || continue
    if ! cmp -s "$tmp/linux/$file" "$tmp/windows/$file"; then
      echo "FAIL: $program \"$keys\": $file differs"
      failures=$((failures + 1))
    fi
  done
  ((failures > before)) || echo "ok: $program \"$keys\" $*"
  rm -rf "$tmp/linux" "$tmp/windows"
}

compare snake "enter right wait:65 up wait:70 SHOT left wait:120 down wait:40"
compare snake "f2 x f1 3 enter up"
compare hanoi "right right enter wait:40 SHOT x f1 enter x esc"
compare strahlbild "enter text:5 enter text:100 enter SHOT right up home esc"
compare strahlbild "enter text:abc enter text:0 enter text:2,5 enter text:-300 enter"
# A bad command line: the same German message and exit status.
compare snake "" --speed 0
# The help: the same up to the exit statuses, which differ for a run ended from outside (a
# signal's on Linux, Windows' own for Ctrl+C).
if [ "$("$linux/hanoi/hanoi" --help | sed '/^Exit-Status/,$d')" = \
  "$(wine "$win/hanoi/hanoi.exe" --help | sed '/^Exit-Status/,$d')" ]; then
  echo "ok: hanoi --help up to the exit statuses"
else
  echo "FAIL: hanoi --help differs"
  failures=$((failures + 1))
fi

# $1 what, $2 the expected exit status, $3 a text the file or message must hold; then the command.
expect() {
  local what=$1 want=$2 text=$3 status=0
  shift 3
  (cd "$tmp" && "$@") >"$tmp/said.txt" 2>&1 || status=$?
  if [ "$status" = "$want" ] && grep -qF -- "$text" "$tmp/said.txt"; then
    echo "ok: $what"
  else
    echo "FAIL: $what: status $status, said: $(head -c 300 "$tmp/said.txt")"
    failures=$((failures + 1))
  fi
}
hanoi=$win/hanoi/hanoi.exe
# A log into the console's own file keeps the console's text, and what the file held before.
echo "ALTE ZEILE" >"$tmp/x.log"
(cd "$tmp" && wine "$hanoi" --headless --keys enter --text-log x.log >>x.log 2>/dev/null) || true
for text in "ALTE ZEILE" "Der Turm von Hanoi" "open"; do
  if grep -qF "$text" "$tmp/x.log"; then echo "ok: x.log holds $text"; else
    echo "FAIL: x.log lacks \"$text\""
    failures=$((failures + 1))
  fi
done
# A screenshot into a folder that takes no file is refused at the start (Z:\sys is /sys).
expect "a screenshot where no file can be made" 2 "In „Z:\\sys\\x.png“ kann nicht geschrieben werden" \
  wine "$hanoi" --headless --keys enter --screenshot 'Z:\sys\x.png'
# A path in a message as typed: each backslash once.
expect "a missing key file's path" 2 "„C:\\fehlt\\x.txt“" wine "$hanoi" --headless --keys-file 'C:\fehlt\x.txt'
exit $((failures > 0))
