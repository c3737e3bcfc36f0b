#!/usr/bin/env bash
# Builds reelbo.exe and its distribution ZIP in two build folders and compares the bytes:
# two builds of one commit must be the same. The first is build/mingw (as the Windows
# tests build it), the second build/mingw-again.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${WINDOWS_PACKAGES[@]}"

echo "== reproducible"
for dir in build/mingw build/mingw-again; do
  cmake --preset mingw -B "$dir" >/dev/null
  cmake --build "$dir" -j "$JOBS" --target dist
done
zip=$(basename build/mingw/reelbo-*-win64.zip)
for f in reelbo.exe "$zip"; do
  if ! cmp "build/mingw/$f" "build/mingw-again/$f"; then
    echo "two builds of one commit differ: $f" >&2
    exit 1
  fi
done
echo "reelbo.exe and $zip are the same from both builds"
