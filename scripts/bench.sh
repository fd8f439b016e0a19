#!/usr/bin/env bash
# bench.sh - all benchmarks against their targets: the platform, snake, hanoi, strahlbild and
# the web and Windows editions.
#
# Each script prints its figures with a verdict per target ("ok", or "MISSED" / "TOO SLOW" ...);
# this one runs them in turn on one build, each for at most BENCH_TIMEOUT seconds (default 600),
# and ends with a summary line per script. The exit status is 1 when a script failed to run or
# a target was missed.
#
# Usage: scripts/bench.sh [BUILD_DIR]   (default build/release)
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
status=0
summary=()
echo "load      $(cut -d' ' -f1-3 /proc/loadavg) (1, 5, 15 minutes) on $(nproc) cores"

for name in platform snake hanoi strahlbild web windows; do
  echo "== $name"
  log=$(mktemp)
  timeout "${BENCH_TIMEOUT:-600}" scripts/bench-$name.sh "$build" 2>&1 | tee "$log"
  rc=${PIPESTATUS[0]}
  missed=$(grep -cE '(MISSED|TOO [A-Z]+)$' "$log")
  met=$(grep -cw 'ok' "$log")
  rm -f "$log"
  # A script that missed a target may say so by its exit status too: that is no failure to run.
  if [ "$rc" -ne 0 ] && ! { [ "$rc" -eq 1 ] && [ "$missed" -gt 0 ]; }; then
    summary+=("$(printf '%-11s failed to run (exit status %d%s)' "$name" "$rc" \
      "$([ "$rc" -eq 124 ] && echo ', timed out')")")
    status=1
  elif [ "$missed" -gt 0 ]; then
    summary+=("$(printf '%-11s %d targets met, %d MISSED' "$name" "$met" "$missed")")
    status=1
  else
    summary+=("$(printf '%-11s %d targets met' "$name" "$met")")
  fi
  echo
done
echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$status"
