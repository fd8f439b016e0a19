#!/usr/bin/env bash
# make-zip.sh - the zip of the Windows edition, the same bytes from the same files: entries in
# a fixed order, each with the same date and permissions, no extra fields.
# Usage: make-zip.sh OUT.zip FOLDER-NAME FILE...   (each FILE goes into FOLDER-NAME/)
set -euo pipefail
out=$(realpath -m "$1")
folder=$2
shift 2
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir "$stage/$folder"
for file in "$@"; do
  cp "$file" "$stage/$folder/"
done
chmod 755 "$stage/$folder"
chmod 644 "$stage/$folder"/*
# The release date, in UTC: a zip stores local time, so the zone is fixed too.
find "$stage" -exec touch -h -d "2026-12-12 12:00:00" {} +
rm -f "$out"
cd "$stage"
LC_ALL=C find "$folder" -mindepth 1 | LC_ALL=C sort | TZ=UTC zip -q -X -D "$out" -@
