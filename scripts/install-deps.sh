#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need, but only those
# that are missing, so a second run costs nothing and asks for nothing.
set -euo pipefail
packages=(
  cmake g++ clang make pkg-config
  libsdl2-dev libx11-dev libpng-dev zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  console-setup-linux
  xvfb xauth xdotool xclip x11-utils tmux openbox python3
  dpkg-dev file desktop-file-utils appstream mandoc man-db lintian
  emscripten esbuild chromium firefox-esr webkit2gtk-driver nodejs
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev libstb-dev googletest
  wine wine64 nsis icoutils zip
)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
updated=""

# Installs those of the named packages that are missing; apt's progress goes to a log that is
# shown only when something fails.
install_missing() {
  local missing=() p log
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  log=$(mktemp)
  if ! { { [ -n "$updated" ] || $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq; } &&
         $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
           "${missing[@]}"; } </dev/null >"$log" 2>&1; then
    cat "$log"
    rm -f "$log"
    echo "Installing the packages failed (see above)." >&2
    exit 1
  fi
  rm -f "$log"
  updated=yes
  echo "Installed."
}

install_missing "${packages[@]}"
# npm comes with some builds of nodejs and as a package of its own with Debian's.
command -v npm >/dev/null || install_missing npm
# The fuzzers' and sanitizers' runtime of the clang that is installed, whichever release it is.
clang_major=$(clang -dumpversion | cut -d. -f1)
install_missing "libclang-rt-$clang_major-dev"
