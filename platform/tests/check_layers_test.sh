#!/usr/bin/env bash
# The layer check fails on a copy of the tree where a core file reaches a backend or SDL, and
# passes on the copy as it is.
set -euo pipefail
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
git -C "$src" ls-files -z -- platform snake hanoi strahlbild scripts/check-layers.sh |
  (cd "$src" && xargs -0 cp --parents -t "$tmp")
git -C "$tmp" init -q && git -C "$tmp" add -A
"$tmp/scripts/check-layers.sh" "$tmp" || { echo "the unchanged tree fails"; exit 1; }
for bad in '#include "platform/sdl2/sdl_window.h"' '#include <SDL.h>' '#include "platform/platform.h"'; do
  cp "$src/platform/core/raster.cpp" "$tmp/platform/core/raster.cpp"
  echo "$bad" >>"$tmp/platform/core/raster.cpp"
  if "$tmp/scripts/check-layers.sh" "$tmp" >/dev/null; then
    echo "not caught: $bad in platform/core"
    exit 1
  fi
done
echo "ok"
