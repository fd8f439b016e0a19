#!/usr/bin/env bash
# reproducible_test.sh - a second build of the Windows edition from the same sources, in a folder
# of its own, gives the same zip, byte for byte.
# Usage: reproducible_test.sh SOURCE-DIR HOST-BUILD-DIR ZIP-OF-THE-FIRST-BUILD SCRATCH-DIR
set -euo pipefail
source=$1
host=$2
zip=$3
scratch=$4
[ -f "$zip" ] || { echo "FAIL: no $zip (run make windows first)"; exit 1; }
rm -rf "$scratch"
cmake -S "$source" -B "$scratch/build" -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DWARNINGS_AS_ERRORS=ON \
  -DHOST_BUILD_DIR="$host" -DWINDOWS_OUTPUT_DIR="$scratch/out" >"$scratch.log" 2>&1 ||
  { cat "$scratch.log"; exit 1; }
nice -n 10 cmake --build "$scratch/build" -j "$(nproc)" --target windows_zip >>"$scratch.log" 2>&1 ||
  { cat "$scratch.log"; exit 1; }
second=$scratch/out/$(basename "$zip")
if cmp "$zip" "$second"; then
  echo "ok: the second build gives the same zip ($(stat -c %s "$zip") bytes)"
  rm -rf "$scratch" "$scratch.log"
else
  echo "FAIL: the zips differ; the second is $second"
  exit 1
fi
