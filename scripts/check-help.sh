#!/usr/bin/env bash
# check-help.sh PROGRAM... - each program's --help fits a terminal of 80 columns and names every
# exit status, also those of a run ended by a signal (ENDED_STATUS names how the help words
# them: "128 + N" on Linux). HELP_RUNNER runs the programs (wine for the Windows build).
set -uo pipefail
ended=${ENDED_STATUS:-128 + N}
runner=()
[ -n "${HELP_RUNNER:-}" ] && runner=("$HELP_RUNNER")
failures=0
for program in "$@"; do
  help=$("${runner[@]}" "$program" --help) || { echo "FAIL: $program --help: status $?"; failures=$((failures + 1)); continue; }
  width=$(LC_ALL=C.UTF-8 wc -L <<<"$help")
  if ((width > 80)); then
    echo "FAIL: $(basename "$program") --help is $width columns wide:"
    LC_ALL=C.UTF-8 awk 'length > 80' <<<"$help"
    failures=$((failures + 1))
  fi
  for status in "0 normales Ende" "1 kein Grafikbildschirm" "2 falsche Befehlszeile" "$ended"; do
    grep -qF "$status" <<<"$help" || { echo "FAIL: $(basename "$program") --help lacks \"$status\""; failures=$((failures + 1)); }
  done
done
((failures == 0)) && echo "ok: --help of $# programs"
exit $((failures > 0))
