#!/usr/bin/env bash
# imports_test.sh - the Windows programs import only DLLs that every Windows has: no runtime of
# the compiler (libstdc++, libgcc, winpthread) and no zlib beside them. And snake and strahlbild
# are programs of the window subsystem (no console window pops up), hanoi a console program.
# Usage: imports_test.sh WINDOWS-BUILD-DIR
set -euo pipefail
build=$1
allowed='^(KERNEL32|USER32|GDI32|WINMM|msvcrt|ADVAPI32|SHELL32)\.dll$'
failures=0
for program in snake/snake hanoi/hanoi strahlbild/strahlbild; do
  exe=$build/$program.exe
  [ -f "$exe" ] || { echo "FAIL: no $exe (run make windows first)"; failures=$((failures + 1)); continue; }
  dlls=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^\s*DLL Name: //p')
  [ -n "$dlls" ] || { echo "FAIL: $program.exe imports nothing?"; failures=$((failures + 1)); }
  while read -r dll; do
    if ! [[ $dll =~ $allowed ]]; then
      echo "FAIL: $program.exe imports $dll"
      failures=$((failures + 1))
    fi
  done <<<"$dlls"
  echo "ok: $program.exe imports $(echo $dlls)"
  subsystem=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n 's/^Subsystem\s*[0-9a-f]*\s*//p')
  want="(Windows GUI)"
  [ "$program" = hanoi/hanoi ] && want="(Windows CUI)"
  if [ "$subsystem" = "$want" ]; then
    echo "ok: $program.exe is a program of the subsystem $subsystem"
  else
    echo "FAIL: $program.exe is of the subsystem '$subsystem', not $want"
    failures=$((failures + 1))
  fi
done
exit $((failures > 0))
