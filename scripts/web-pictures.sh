#!/usr/bin/env bash
# web-pictures.sh - the README's pictures of the web edition (docs/web-*.png): the pages that
# `make web` wrote to build/web, in Debian's chromium. Games run in real time, so the pictures
# differ a little from run to run.
#
#   scripts/web-pictures.sh [BUILD_DIR]   (default build/release, where the npm packages go)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
platform/backends/web/tests/npm-install.sh "$build/web-tests"
WEB_SITE=$PWD/build/web WEB_TEST_PREFIX=$(realpath "$build/web-tests") node scripts/web-pictures.mjs
