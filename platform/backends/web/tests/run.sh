#!/bin/sh
# run.sh SITE HOST_BUILD_DIR [ENGINE] - the browser tests of the web edition: chromium's full set
# (CTest: web_pages), or with ENGINE firefox or webkit the essential cases in that engine
# (web_firefox, web_webkit).
#
# SITE is what `make web` wrote (build/web); HOST_BUILD_DIR the native build whose headless
# programs give the expected pictures and texts. The npm packages of package-lock.json are in
# HOST_BUILD_DIR/web-tests (npm-install.sh, run by `make web`); pictures of a failed comparison go
# to HOST_BUILD_DIR/web-tests/out (out-ENGINE for the other engines).
# Exit status 77: skipped, no web edition or no browser there.
set -eu
site=$1
host=$2
engine=${3:-chromium}
here=$(cd "$(dirname "$0")" && pwd)

# Without the web edition (a packager's own build) or a browser the tests cannot run: they are
# skipped with the reason (CTest's skip code), unless every test must run (make test, which builds
# the web edition first), where they fail with it.
needs() { "$here/../../../testing/needs.sh" "$@" -- true || exit $?; }
needs "no web edition in $site ('make web' builds it)" "$site/index.html"
case $engine in
  chromium)
    browser=${CHROMIUM:-/usr/bin/chromium}
    needs "no browser at $browser (scripts/install-deps.sh installs chromium)" "$browser"
    tests=pages.test.mjs out=out ;;
  firefox)
    browser=${FIREFOX:-/usr/bin/firefox-esr}
    needs "no browser at $browser (scripts/install-deps.sh installs firefox-esr)" "$browser"
    tests=engines.test.mjs out=out-firefox ;;
  webkit)
    driver=${WEBKIT_DRIVER:-/usr/bin/WebKitWebDriver}
    # MiniBrowser lies in the architecture's library folder (webkit2gtk-driver brings it).
    minibrowser=${MINIBROWSER:-}
    for found in /usr/lib/*/webkit2gtk-4.1/MiniBrowser; do
      [ -n "$minibrowser" ] || minibrowser=$found
    done
    export MINIBROWSER=$minibrowser
    needs "no WebKitGTK browser with its WebDriver (scripts/install-deps.sh installs webkit2gtk-driver and xvfb)" \
      "$driver" "$minibrowser" command:Xvfb
    tests=engines.test.mjs out=out-webkit ;;
  *)
    echo "No engine $engine: chromium, firefox or webkit." >&2
    exit 2 ;;
esac

# The npm packages come before the tests (`make web` puts them there): no test uses the network.
prefix=$host/web-tests
if [ ! -d "$prefix/node_modules" ] || ! cmp -s "$here/package-lock.json" "$prefix/package-lock.json"; then
  echo "The browser tests' npm packages are missing or stale in $prefix: run 'make web'" \
    "(or $here/npm-install.sh $prefix)." >&2
  exit 1
fi
out=$prefix/$out
rm -rf "$out"
mkdir -p "$out"

WEB_SITE=$(cd "$site" && pwd) HOST_BUILD_DIR=$host WEB_TEST_PREFIX=$prefix WEB_TEST_OUT=$out \
  WEB_ENGINE=$engine exec node --test --test-reporter=tap "$here/$tests"
