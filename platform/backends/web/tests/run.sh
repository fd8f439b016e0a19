#!/bin/sh
# run.sh SITE HOST_BUILD_DIR - the browser tests of the web edition (CTest: web_pages).
#
# SITE is what `make web` wrote (build/web); HOST_BUILD_DIR the native build whose headless
# programs give the expected pictures and texts. The npm packages of package-lock.json are in
# HOST_BUILD_DIR/web-tests (npm-install.sh, run by `make web`); pictures of a failed comparison go
# to HOST_BUILD_DIR/web-tests/out.
# Exit status 77: skipped, no web edition or no browser there.
set -eu
site=$1
host=$2
here=$(cd "$(dirname "$0")" && pwd)

# Without the web edition (a packager's own build) or a browser the tests cannot run: they are
# skipped with the reason (CTest's skip code), unless every test must run (make test, which builds
# the web edition first), where they fail with it.
needs() { "$here/../../../testing/needs.sh" "$@" -- true || exit $?; }
needs "no web edition in $site ('make web' builds it)" "$site/index.html"
browser=${CHROMIUM:-/usr/bin/chromium}
needs "no browser at $browser (scripts/install-deps.sh installs chromium)" "$browser"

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
