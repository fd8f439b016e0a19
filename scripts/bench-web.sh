#!/usr/bin/env bash
# bench-web.sh - the web edition against its targets, as ratios: the first picture in chromium,
# firefox and WebKit beside a page with a bare canvas, and in chromium idle CPU beside an
# about:blank tab, snake's pace and frames; size (scripts/bench-web.mjs says how each is
# measured). BENCH_ONLY=first,size measures only those.
#
# Usage: scripts/bench-web.sh [BUILD_DIR]   (default build/release, where the npm packages go;
#        the pages are those `make web` wrote to build/web)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -f build/web/index.html ]; then
  echo "bench: no web edition in build/web: run 'make web' first" >&2
  exit 1
fi
platform/backends/web/tests/npm-install.sh "$build/web-tests"
WEB_SITE=$PWD/build/web WEB_TEST_PREFIX=$(realpath "$build/web-tests") exec node scripts/bench-web.mjs
