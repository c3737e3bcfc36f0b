#!/usr/bin/env bash
# Builds reelbo.exe with MinGW-w64 and starts it under Wine, with Japanese shown
# correctly. Without a display it says so and prints the default report through the
# native command-line program instead.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh

if [ -z "${DISPLAY:-}" ]; then
  echo "No display (\$DISPLAY is empty): printing the default report with reelbo-report instead."
  ensure_packages "${NATIVE_PACKAGES[@]}"
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$JOBS" --target reelbo-report >/dev/null
  exec ./build/release/reelbo-report
fi

ensure_packages "${WINDOWS_PACKAGES[@]}" locales

# Wine takes its Japanese text handling from the locale: without ja_JP.UTF-8 every
# Japanese character of the dialog shows as a box.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Generating the ja_JP.UTF-8 locale"
  $sudo sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
  $sudo locale-gen >/dev/null
fi

cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$JOBS" --target reelbo
prefix=$PWD/build/mingw/wineprefix
[ -f "$prefix/.reelbo-ready" ] || echo "Setting up the Wine prefix (about 15 s the first time)"
# The program writes reelbo.ini beside itself, in build/mingw.
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 REELBO_WINE_TIMEOUT=0 \
  scripts/wine-run.sh "$prefix" build/mingw/reelbo.exe
