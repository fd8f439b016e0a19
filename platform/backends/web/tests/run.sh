#!/bin/sh
# run.sh SITE HOST_BUILD_DIR - the browser tests of the web edition (CTest: web_pages).
#
# SITE is what `make web` wrote (build/web); HOST_BUILD_DIR the native build whose headless
# programs give the expected pictures and texts. The npm packages of package-lock.json are in
# HOST_BUILD_DIR/web-tests (npm-install.sh, run by `make web`); pictures of a failed comparison go
# to HOST_BUILD_DIR/web-tests/out.
# Exit status 77: skipped, no web edition there.
set -eu
site=$1
host=$2
here=$(cd "$(dirname "$0")" && pwd)

# Without the web edition (a packager's own build) the tests are skipped (CTest's skip code),
# unless the caller asks for them (make test, which builds the web edition first).
if [ ! -f "$site/index.html" ]; then
  if [ -n "${REQUIRE_ALL_TESTS:-}" ]; then
    echo "No web edition in $site: run 'make web' first." >&2
    exit 1
  fi
  echo "Skipped: no web edition in $site ('make web' builds it)."
  exit 77
fi

# Debian's chromium drives the pages; without it the tests cannot run.
browser=${CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$browser" ]; then
  if [ -n "${REQUIRE_ALL_TESTS:-}" ]; then
    echo "Cannot run: no browser at $browser (scripts/install-deps.sh installs chromium)." >&2
    exit 1
  fi
  echo "Skipped: no browser at $browser (scripts/install-deps.sh installs chromium)."
  exit 77
fi

# The npm packages come before the tests (`make web` puts them there): no test uses the network.
prefix=$host/web-tests
if [ ! -d "$prefix/node_modules" ] || ! cmp -s "$here/package-lock.json" "$prefix/package-lock.json"; then
  echo "The browser tests' npm packages are missing or stale in $prefix: run 'make web'" \
    "(or $here/npm-install.sh $prefix)." >&2
  exit 1
fi
out=$prefix/out
rm -rf "$out"
mkdir -p "$out"

WEB_SITE=$(cd "$site" && pwd) HOST_BUILD_DIR=$host WEB_TEST_PREFIX=$prefix WEB_TEST_OUT=$out \
  exec node --test --test-reporter=tap "$here/pages.test.mjs"
