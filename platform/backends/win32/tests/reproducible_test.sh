#!/usr/bin/env bash
# reproducible_test.sh - a second build of the Windows edition from the same sources, in a folder
# of its own, gives the same zip and the same installer, byte for byte.
# Usage: reproducible_test.sh SOURCE-DIR HOST-BUILD-DIR ZIP-OF-THE-FIRST-BUILD SCRATCH-DIR
# (the installer lies beside the zip)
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
nice -n 10 cmake --build "$scratch/build" -j "$(nproc)" --target windows_zip windows_installer >>"$scratch.log" 2>&1 ||
  { cat "$scratch.log"; exit 1; }
installer=${zip%.zip}-setup.exe
failures=0
for first in "$zip" "$installer"; do
  second=$scratch/out/$(basename "$first")
  if cmp "$first" "$second"; then
    echo "ok: the second build gives the same $(basename "$first") ($(stat -c %s "$first") bytes)"
  else
    echo "FAIL: $(basename "$first") differs; the second is $second"
    failures=$((failures + 1))
  fi
done
((failures > 0)) || rm -rf "$scratch" "$scratch.log"
exit $((failures > 0))
