#!/bin/sh
# npm-install.sh PREFIX - the npm packages of package-lock.json (playwright-core,
# puppeteer-core, pngjs, axe-core) into PREFIX/node_modules, again only when the lock file
# changed. For the browser tests and the web benchmark; no browser is downloaded (they use
# Debian's chromium and firefox-esr).
set -eu
prefix=$1
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$prefix"
if [ ! -d "$prefix/node_modules" ] || ! cmp -s "$here/package-lock.json" "$prefix/package-lock.json"; then
  cp "$here/package.json" "$here/package-lock.json" "$prefix/"
  (cd "$prefix" && npm ci --no-audit --no-fund --loglevel=error)
fi
