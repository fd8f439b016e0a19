#!/usr/bin/env bash
# Checks the include graph of the sources against the layers, lowest first:
#   platform/core/                          includes only platform/core/
#   platform/{headless,terminal,sdl2,web}/  platform/core/ and its own folder
#   platform/*.{h,cpp}                      platform/core/, the backends, platform/ itself
#   platform/testing/                       everything of the platform
#   snake/ hanoi/ strahlbild/               platform/platform.h, platform/entry.h, own folder
# Tests (any tests/ folder) and build tools (platform/tools/) may use every layer below them.
# Prints each edge that points upward or sideways and exits 1 when there is one.
# With --graph, prints every edge between folders (from -> to) instead.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
[ "${1:-}" = --graph ] && top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

folder_of() {  # the layer folder of a path
  case $1 in
    platform/core/*) echo platform/core ;;
    platform/headless/*) echo platform/headless ;;
    platform/terminal/*) echo platform/terminal ;;
    platform/sdl2/*) echo platform/sdl2 ;;
    platform/web/*) echo platform/web ;;
    platform/testing/*) echo platform/testing ;;
    platform/tools/*) echo platform/tools ;;
    platform/*) echo platform ;;
    */*) echo "${1%%/*}" ;;
    *) echo . ;;
  esac
}

allowed() {  # allowed FROM-FOLDER INCLUDED-PATH
  local from=$1 to=$2 target
  target=$(folder_of "$to")
  case $from in
    platform/core) [ "$target" = platform/core ] ;;
    platform/headless | platform/terminal | platform/sdl2 | platform/web)
      [ "$target" = platform/core ] || [ "$target" = "$from" ] ;;
    platform) case $target in platform/testing | platform/tools) false ;; platform*) true ;; *) false ;; esac ;;
    platform/testing | platform/tools) case $target in platform*) true ;; *) false ;; esac ;;
    snake | hanoi | strahlbild)
      [ "$to" = platform/platform.h ] || [ "$to" = platform/entry.h ] || [ "$target" = "$from" ] ;;
    *) true ;;
  esac
}

bad=0
declare -A edges=()
while IFS= read -r line; do
  file=${line%%:*}
  to=$(sed -E 's/^[^"]*"([^"]+)".*/\1/' <<<"${line#*:}")
  case $file in */tests/*) continue ;; esac
  from=$(folder_of "$file")
  [ "$(folder_of "$to")" = "$from" ] || edges["$from -> $(folder_of "$to")"]=1
  if ! allowed "$from" "$to"; then
    echo "layer: $file includes $to"
    bad=1
  fi
done < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v '^build/' |
         xargs grep -HE '^\s*#\s*include\s+"' || true)

# A core file must not see a backend library's header either.
if git ls-files -co --exclude-standard -- 'platform/core/*.cpp' 'platform/core/*.h' |
   grep -v /tests/ | xargs grep -HnE '^\s*#\s*include\s+<(SDL|X11/|emscripten)' ; then
  bad=1
fi

if [ "${1:-}" = --graph ]; then
  printf '%s\n' "${!edges[@]}" | sort
fi
exit $bad
