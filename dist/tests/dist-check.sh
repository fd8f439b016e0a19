#!/usr/bin/env bash
# dist-check.sh - checks what `cmake --install` and `make package` deliver.
#
#   dist-check.sh install BUILD_DIR EXPECTED_LIST
#       installs into a temporary DESTDIR; the installed files must be exactly those of
#       EXPECTED_LIST (paths below the prefix); each installed program must answer --version
#       and run a short headless key script.
#   dist-check.sh lint BUILD_DIR
#       installs likewise and validates every desktop entry (desktop-file-validate), AppStream
#       file (appstreamcli) and manual page (mandoc), each without a warning.
#   dist-check.sh package BUILD_DIR EXPECTED_LIST
#       builds the .deb with CPack; its Depends must name the libraries the programs use, its
#       Homepage and Maintainer must be the configured DIST_URL (none when empty) and
#       DIST_MAINTAINER, its files must be those of EXPECTED_LIST, and lintian must report no
#       error.
set -euo pipefail

mode=$1
build=$(cd "$2" && pwd)
expected=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FEHLER: $*" >&2
  failures=$((failures + 1))
}

prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
package=$(sed -n 's/^CPACK_PACKAGE_NAME "\(.*\)")$/\1/p;s/^set(CPACK_PACKAGE_NAME "\(.*\)")$/\1/p' \
  "$build/CPackConfig.cmake")

install_tree() {
  DESTDIR="$work/root" cmake --install "$build" >"$work/install.log" ||
    { cat "$work/install.log"; exit 1; }
  root=$work/root$prefix
}

# Compares a list of paths (stdin, any order) with the expected list.
compare_list() {
  local what=$1
  sort >"$work/actual.txt"
  sort "$expected" >"$work/expected.txt"
  if ! diff -u "$work/expected.txt" "$work/actual.txt" >"$work/list.diff"; then
    fail "$what: other files than in $(basename "$expected") (- erwartet, + vorhanden):"
    cat "$work/list.diff" >&2
  fi
}

check_install() {
  install_tree
  (cd "$root" && find . -type f -o -type l) | sed 's|^\./||' | compare_list "cmake --install"

  for program in games/snake games/hanoi bin/strahlbild; do
    version=$("$root/$program" --version) || fail "$program --version: Status $?"
    [ "$version" = "${program#*/} 1.0.0" ] || fail "$program --version sagt \"$version\""
  done

  # One short headless run each, with something to show that the program really ran.
  "$root/games/snake" --headless --mute --clock 10:07:00 --keys "enter up wait:20" \
    --screenshot "$work/snake.png" || fail "snake --headless: Status $?"
  [ "$(head -c 8 "$work/snake.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "snake --headless hat kein PNG geschrieben"
  out=$("$root/games/hanoi" --headless --keys "f1 left left enter") ||
    fail "hanoi --headless: Status $?"
  grep -q "Scheibe   1 von A nach B" <<<"$out" || fail "hanoi --headless zeigt keinen Zug"
  "$root/bin/strahlbild" --headless --keys "enter text:5 enter text:100 enter" \
    --text-log "$work/strahlbild.log" || fail "strahlbild --headless: Status $?"
  grep -q "Anfangsgeschwindigkeit" "$work/strahlbild.log" ||
    fail "strahlbild --headless zeigt keinen Versuch"
}

check_lint() {
  install_tree
  local n=0
  for f in "$root"/share/applications/*.desktop; do
    out=$(desktop-file-validate "$f" 2>&1) || fail "desktop-file-validate $(basename "$f")"
    [ -z "$out" ] || fail "desktop-file-validate $(basename "$f"): $out"
    n=$((n + 1))
  done
  for f in "$root"/share/metainfo/*.xml; do
    out=$(appstreamcli validate --no-net --no-color "$f" 2>&1) ||
      fail "appstreamcli $(basename "$f"): $out"
    if grep -E '^[EW]:' <<<"$out"; then fail "appstreamcli $(basename "$f") warnt"; fi
    n=$((n + 1))
  done
  while IFS= read -r f; do
    out=$(mandoc -Tlint -W warning "$f" 2>&1) || fail "mandoc ${f#"$root"/}: $out"
    # What man-db shows, formatted by groff with all its warnings on.
    out=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$f" \
      2>&1 >/dev/null) || true
    [ -z "$out" ] || fail "groff ${f#"$root"/}: $out"
    n=$((n + 1))
  done < <(find "$root/share/man" -name '*.6.gz')
  [ "$n" -eq 12 ] || fail "$n Dateien geprüft statt 12 (3 Menüeinträge, 3 AppStream, 6 Seiten)"
}

check_package() {
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
  deb=$(ls "$work"/pkg/"$package"_*.deb)
  depends=$(dpkg-deb -f "$deb" Depends)
  echo "Depends: $depends"
  for lib in libsdl2 zlib1g libstdc++6 libc6; do
    grep -q "$lib" <<<"$depends" || fail "Depends nennt $lib nicht"
  done
  [ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "Section ist nicht games"
  # Homepage only with a home page configured; the maintainer as configured.
  url=$(sed -n 's/^DIST_URL:STRING=//p' "$build/CMakeCache.txt")
  maintainer=$(sed -n 's/^DIST_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")
  [ "$(dpkg-deb -f "$deb" Homepage)" = "$url" ] ||
    fail "Homepage ist \"$(dpkg-deb -f "$deb" Homepage)\", nicht \"$url\""
  [ "$(dpkg-deb -f "$deb" Maintainer)" = "$maintainer" ] || fail "Maintainer ist nicht \"$maintainer\""
  dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed "s|^\./usr/||" |
    compare_list "das Paket"
  # The one warning that stays: package-section-games-but-has-usr-bin. snake and hanoi are
  # games and go to /usr/games; strahlbild is a physics demonstration, not a game, and so goes
  # to /usr/bin.
  lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1 ||
    fail "lintian meldet Fehler"
  cat "$work/lintian.log"
}

case $mode in
  install) check_install ;;
  lint) check_lint ;;
  package) check_package ;;
  *)
    echo "usage: dist-check.sh install|lint|package BUILD_DIR [EXPECTED_LIST]" >&2
    exit 2
    ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo "dist-check $mode: alles in Ordnung"
