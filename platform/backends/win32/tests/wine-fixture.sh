#!/usr/bin/env bash
# wine-fixture.sh - the Wine prefix and the X server of the Wine tests, started and stopped by
# CTest.
#
#   wine-fixture.sh start PREFIX DIR   makes the Wine prefix PREFIX unless it is there (about
#                                      half a minute, once), and starts an X server of 800 x 720
#                                      whose name goes to DIR/xvfb.display
#   wine-fixture.sh stop PREFIX DIR    ends the prefix's Wine processes and the X server
#
# In the prefix Wine draws the windows' frames itself (no window manager runs): a maximised
# window then covers the screen, and on a screen 800 pixels wide its client area shows the
# picture at scale 1.
set -euo pipefail
command=$1
prefix=$2
dir=$3
root=$(cd "$(dirname "$0")/../../../.." && pwd)
export WINEPREFIX=$prefix WINEDEBUG=-all

case $command in
  start)
    command -v wine >/dev/null || { echo "wine is missing: run scripts/install-deps.sh"; exit 1; }
    if [ ! -f "$prefix/.made" ]; then
      rm -rf "$prefix"
      # No display: the prefix is made without the dialogs that Wine would show.
      # No .NET or HTML engine: the programs need neither, and Wine would offer to fetch them.
      DISPLAY= WINEDLLOVERRIDES=mscoree,mshtml= wineboot -i >/dev/null 2>&1
      wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
      # The sound goes to ALSA, where a test can point it at a file.
      wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >/dev/null 2>&1
      wineserver -w
      touch "$prefix/.made"
    fi
    wineserver -k 2>/dev/null || true
    "$root/scripts/xvfb-fixture.sh" start "$dir" 800x720x24
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    "$root/scripts/xvfb-fixture.sh" stop "$dir"
    ;;
  *)
    echo "usage: $0 start|stop PREFIX DIR" >&2
    exit 2
    ;;
esac
