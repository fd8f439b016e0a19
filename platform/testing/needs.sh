#!/bin/sh
# needs.sh WHY NEED... -- COMMAND [ARG...] - runs a test's COMMAND when each NEED is there: a
# path, or "command:NAME" for a program on the PATH. Otherwise the test cannot run its case:
# where every test must run (REQUIRE_ALL_TESTS=1, as `make test` and CI set it) it fails with
# WHY; in any other build (a packager's, without the tools or the other editions) it is skipped
# with WHY and CTest's skip code 77.
set -eu
why=$1
shift
missing=
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  case $1 in
    command:*) command -v "${1#command:}" >/dev/null 2>&1 || missing="$missing ${1#command:}" ;;
    *) [ -e "$1" ] || missing="$missing $1" ;;
  esac
  shift
done
[ $# -gt 0 ] && shift  # the --
if [ -n "$missing" ]; then
  if [ -n "${REQUIRE_ALL_TESTS:-}" ]; then
    echo "Cannot run: $why (missing:$missing)." >&2
    exit 1
  fi
  echo "Skipped: $why (missing:$missing)."
  exit 77
fi
exec "$@"
