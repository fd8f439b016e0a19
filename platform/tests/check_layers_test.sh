#!/usr/bin/env bash
# The layer check passes on a copy of the tree as it is, and fails on copies where a core file
# reaches a backend, SDL, the operations or the system itself, or where a backend folder is
# missing from the table.
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git -C "$src" ls-files -z -- platform snake hanoi strahlbild scripts/check-layers.sh |
  (cd "$src" && xargs -0 cp --parents -t "$tmp")
git -C "$tmp" init -q && git -C "$tmp" add -A
"$tmp/scripts/check-layers.sh" "$tmp" >/dev/null || { echo "the unchanged tree fails"; exit 1; }
for bad in '#include "platform/backends/sdl2/sdl2.h"' '#include <SDL.h>' \
           '#include "platform/platform.h"' '#include <unistd.h>' '#include <sys/stat.h>' \
           'static int t = ::isatty(0);' 'static auto e = std::getenv("HOME");' \
           'static int w = ::write(1, "", 0);'; do
  cp "$src/platform/core/raster.cpp" "$tmp/platform/core/raster.cpp"
  echo "$bad" >>"$tmp/platform/core/raster.cpp"
  if "$tmp/scripts/check-layers.sh" "$tmp" >/dev/null; then
    echo "not caught: $bad in platform/core"
    exit 1
  fi
done
cp "$src/platform/core/raster.cpp" "$tmp/platform/core/raster.cpp"
mkdir "$tmp/platform/backends/extra" && touch "$tmp/platform/backends/extra/extra.h"
if "$tmp/scripts/check-layers.sh" "$tmp" >/dev/null; then
  echo "not caught: a backend folder that the table does not name"
  exit 1
fi
echo "ok"
