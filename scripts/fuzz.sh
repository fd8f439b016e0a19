#!/usr/bin/env bash
# Runs each libFuzzer harness for a while. Usage: fuzz.sh BUILD SECONDS [NAME...]
# BUILD is the fuzz build (cmake --preset fuzz; target fuzzers). Each fuzzer starts from its
# seeds in platform/fuzz/corpus/NAME and keeps what it finds in BUILD/corpus/NAME, so a later
# run goes on from there; the repository's corpus is only read. A crash, a sanitizer report or
# a failed check stops the script with status 1, naming the input that did it (in
# BUILD/artifacts): add that file to the corpus so the replay tests keep it.
# Prints per fuzzer the executions, coverage (cov: edges, ft: features) and corpus size.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
seconds=$2
shift 2
names=("$@")
[ ${#names[@]} -gt 0 ] || names=(key_decoder key_script options number_text raster)

failed=0
for name in "${names[@]}"; do
  fuzzer=$build/platform/fuzz/fuzz_$name
  [ -x "$fuzzer" ] || { echo "$fuzzer is missing: build the target fuzzers first"; exit 1; }
  corpus=$build/corpus/$name
  mkdir -p "$corpus" "$build/artifacts"
  log=$build/fuzz-$name.log
  if (cd "$build" && "$fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -dict="$root/platform/fuzz/$name.dict" \
        -artifact_prefix="$build/artifacts/$name-" \
        "$corpus" "$root/platform/fuzz/corpus/$name" </dev/null >"$log" 2>&1); then
    runs=$(grep -oE '^stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || true)
    last=$(grep -E '^#[0-9]+' "$log" | tail -n 1)
    cov=$(grep -oE 'cov: [0-9]+' <<<"$last" | head -n 1 || true)
    ft=$(grep -oE 'ft: [0-9]+' <<<"$last" | head -n 1 || true)
    corp=$(grep -oE 'corp: [0-9]+/[0-9]+[a-zA-Z]*' <<<"$last" | head -n 1 || true)
    echo "fuzz $name: ${seconds}s, ${runs:-?} runs, ${cov:-cov: ?}, ${ft:-ft: ?}, ${corp:-corp: ?}"
  else
    echo "FAIL fuzz $name (log: $log):"
    grep -E 'ERROR|check failed|SUMMARY|Test unit written|artifact_prefix' "$log" | head -n 20 || tail -n 30 "$log"
    failed=1
  fi
done
exit $failed
