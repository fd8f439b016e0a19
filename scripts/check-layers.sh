#!/usr/bin/env bash
# Checks the sources against the layers of the platform, lowest first:
#   platform/os/os.h                 the operating-system interface: no other platform header
#   platform/os/SYSTEM/              its implementation for one system: os.h and its own folder
#   platform/core/                   core/ and os.h; no system header, no system call
#   platform/backends/NAME/          core/, os.h and its own folder, for each backend NAME that
#                                    platform/backends/backends.txt names (and only those)
#   platform/backends/*.h            the backend table: core/ and the backends
#   platform/platform.h, ops/        core/, os.h, the backend table, platform.h and ops/
#   platform/testing/ fuzz/ tools/   every part of the platform
#   snake/ hanoi/ strahlbild/        platform/platform.h and their own folder
# Tests (any tests/ folder) may use every layer below them.
# Prints each thing out of place and exits 1 when there is one.
# With --graph, prints every edge between folders (from -> to) instead.
set -euo pipefail
top=${1:-$(cd "$(dirname "$0")/.." && pwd)}
[ "${1:-}" = --graph ] && top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
bad=0

# The backends of the table, and the folders that are there: each must be the other.
# (A lookup, not `printf | grep -q`: grep leaving early may fail printf with SIGPIPE, and with
# pipefail that reads as "not in the table".)
mapfile -t backends < <(grep -E '^[a-z]' platform/backends/backends.txt | awk '{print $1}')
declare -A in_table=()
for name in "${backends[@]}"; do in_table[$name]=1; done
for folder in platform/backends/*/; do
  name=$(basename "$folder")
  if [ -z "${in_table[$name]:-}" ]; then
    echo "layer: $folder is not in platform/backends/backends.txt"
    bad=1
  fi
done
for name in "${backends[@]}"; do
  [ -f "platform/backends/$name/$name.h" ] || {
    echo "layer: backend $name has no platform/backends/$name/$name.h"
    bad=1
  }
done

folder_of() {  # sets `folder` to the layer folder of a path (no subshell: it runs per include)
  local rest
  case $1 in
    platform/os/os.h) folder=platform/os ;;
    platform/os/*/*) rest=${1#platform/os/}; folder="platform/os/${rest%%/*}" ;;
    platform/backends/*/*) rest=${1#platform/backends/}; folder="platform/backends/${rest%%/*}" ;;
    platform/backends/*) folder=platform/backends ;;
    platform/platform.h | platform/ops/*) folder=platform/ops ;;
    platform/*/*) rest=${1#platform/}; folder="platform/${rest%%/*}" ;;
    */*) folder=${1%%/*} ;;
    *) folder=. ;;
  esac
}

allowed() {  # allowed FROM-FOLDER INCLUDED-PATH TARGET-FOLDER
  local from=$1 to=$2 target=$3
  [ "$target" = "$from" ] && return 0
  case $from in
    platform/os) false ;;
    platform/os/*) [ "$target" = platform/os ] ;;
    platform/core) [ "$target" = platform/os ] ;;
    platform/backends/*) [ "$target" = platform/core ] || [ "$target" = platform/os ] ;;
    platform/backends) case $target in platform/core | platform/backends/*) true ;; *) false ;; esac ;;
    platform/ops)
      case $target in platform/core | platform/os) true ;; *) [ "$to" = platform/backends/backend_table.h ] ;; esac ;;
    platform/testing | platform/tools | platform/fuzz) case $target in platform*) true ;; *) false ;; esac ;;
    snake | hanoi | strahlbild) [ "$to" = platform/platform.h ] ;;
    *) true ;;
  esac
}

declare -A edges=()
while IFS= read -r line; do
  file=${line%%:*}
  to=${line#*:}
  to=${to#*\"}
  to=${to%%\"*}
  case $file in */tests/*) continue ;; esac
  folder_of "$file"
  from=$folder
  folder_of "$to"
  [ "$folder" = "$from" ] || edges["$from -> $folder"]=1
  if ! allowed "$from" "$to" "$folder"; then
    echo "layer: $file includes $to"
    bad=1
  fi
done < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -v '^build/' |
         xargs grep -HE '^\s*#\s*include\s+"' || true)

# The core reaches the system only through os.h: no system or backend library header, and no
# call of the system's own functions.
core_files=$(git ls-files -co --exclude-standard -- 'platform/core/*.cpp' 'platform/core/*.h' |
             grep -v /tests/ || true)
system_headers='unistd\.h|termios\.h|signal\.h|csignal|poll\.h|fcntl\.h|sys/|dirent\.h|pthread\.h|time\.h|errno\.h|windows\.h|SDL|X11/|emscripten'
if grep -HnE "^\s*#\s*include\s*<($system_headers)" $core_files; then
  echo "layer: a system header in platform/core (use platform/os/os.h)"
  bad=1
fi
# Names that only the system has, anywhere; names that are also common words (poll, write),
# when called as the system's (::write, std::signal).
system_calls='isatty|getenv|setenv|unsetenv|sigaction|sigprocmask|fcntl|ioctl|clock_gettime|clock_nanosleep|nanosleep|usleep|fstat|lstat|readlink|dup2|fork|execvp?|pthread_[a-z_]+|localtime_r|tcgetattr|tcsetattr|getpid|mmap|fileno|emscripten_[a-z_]+'
common_calls='open|read|write|close|poll|select|unlink|stat|access|signal|raise|sleep|kill|dup|pipe|system'
if grep -HnE "(^|[^A-Za-z0-9_.>])(::)?($system_calls)\s*\(|(^|[^A-Za-z0-9_:]|std)::($common_calls)\s*\(" $core_files |
   grep -vE '^[^:]+:[0-9]+:\s*//'; then
  echo "layer: a system call in platform/core (use platform/os/os.h)"
  bad=1
fi

if [ "${1:-}" = --graph ]; then
  printf '%s\n' "${!edges[@]}" | sort
fi
exit $bad
