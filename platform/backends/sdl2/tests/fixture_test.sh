#!/bin/sh
# fixture_test.sh FIXTURE - an X server that cannot start stops the window tests: the fixture
# fails where every test must run (REQUIRE_ALL_TESTS=1), and says why but succeeds elsewhere, where
# the tests then skip. The broken server is an Xvfb first on the PATH that exits at once.
set -u
fixture=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/bin"
printf '#!/bin/sh\nexit 1\n' >"$tmp/bin/Xvfb"
chmod +x "$tmp/bin/Xvfb"
failures=0

if PATH="$tmp/bin:$PATH" REQUIRE_ALL_TESTS=1 "$fixture" start "$tmp/run" 2>"$tmp/said"; then
  echo "FAIL: the fixture succeeded without a server where every test must run"
  failures=$((failures + 1))
fi
grep -q "Xvfb did not start" "$tmp/said" || { echo "FAIL: no reason given: $(cat "$tmp/said")"; failures=$((failures + 1)); }
if ! PATH="$tmp/bin:$PATH" REQUIRE_ALL_TESTS= "$fixture" start "$tmp/run" 2>"$tmp/said"; then
  echo "FAIL: the fixture failed in a build that may skip"
  failures=$((failures + 1))
fi
[ ! -e "$tmp/run/xvfb.display" ] || { echo "FAIL: a display file without a server"; failures=$((failures + 1)); }
[ $failures -eq 0 ] && echo "ok: a fixture without a server fails where required, skips elsewhere"
exit $((failures > 0))
