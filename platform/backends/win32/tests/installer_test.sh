#!/usr/bin/env bash
# installer_test.sh - the installer under Wine, silent (/S) as a user without administrator
# rights: the programs and texts in %LOCALAPPDATA%\Programs\snake-hanoi-strahlbild, the
# start-menu entries, the uninstall entry in the user's registry; an installed program runs;
# the uninstaller takes all of it away again.
# Usage: installer_test.sh SETUP.exe WINEPREFIX
set -euo pipefail
setup=$(realpath "$1")
export WINEPREFIX=$2 WINEDEBUG=-all DISPLAY=
[ -f "$setup" ] || { echo "FAIL: no $setup (run make windows-installer first)"; exit 1; }
user_dir=$(find "$WINEPREFIX/drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -1)
app=$user_dir/AppData/Local/Programs/snake-hanoi-strahlbild
menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Snake, Hanoi und Strahlbild"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\snake-hanoi-strahlbild'
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

wine "$setup" /S || fail "the installer ended with status $?"
for file in snake.exe hanoi.exe strahlbild.exe LIESMICH.txt LIZENZ.txt LIZENZ-SCHRIFT.txt \
  Deinstallieren.exe; do
  [ -f "$app/$file" ] || fail "not installed: $file"
done
for link in Snake Hanoi Strahlbild Deinstallieren; do
  [ -f "$menu/$link.lnk" ] || fail "no start-menu entry $link"
done
wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry"
version=$(wine "$app/hanoi.exe" --version | tr -d '\r')
[ "$version" = "hanoi 1.0.0" ] || fail "the installed hanoi says '$version'"
((failures > 0)) || echo "ok: installed for the user, with start-menu entries; hanoi runs"

# The uninstaller runs from a copy of itself and returns at once: its work is waited for.
wine "$app/Deinstallieren.exe" /S || fail "the uninstaller ended with status $?"
for _ in $(seq 100); do
  [ -d "$app" ] || [ -d "$menu" ] || break
  sleep 0.2
done
[ ! -d "$app" ] || fail "left behind: $(ls "$app")"
[ ! -d "$menu" ] || fail "start-menu entries left behind"
if wine reg query "$key" >/dev/null 2>&1; then fail "the uninstall entry is left"; fi
((failures > 0)) || echo "ok: uninstalled without a trace"
exit $((failures > 0))
