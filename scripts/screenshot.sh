#!/usr/bin/env bash
# Starts reelbo.exe under Wine on a private Xvfb display and saves a PNG of the dialog.
#   scripts/screenshot.sh [OUT.png] [KEY=VALUE ...]
# OUT.png defaults to docs/screenshot.png; KEY=VALUE pairs go into the INI file of the
# run (for example bSlogai=1), which starts from the defaults otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
out=${1:-docs/screenshot.png}
[ $# -gt 0 ] && shift
ensure_packages "${WINDOWS_PACKAGES[@]}" locales xvfb imagemagick x11-utils
locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$' || {
  echo "The ja_JP.UTF-8 locale is missing; scripts/run-windows.sh generates it" >&2
  exit 1
}

cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$JOBS" --target reelbo >/dev/null
export WINEPREFIX=$PWD/build/mingw/wineprefix

# A program folder of its own, so the run starts from the given settings and its INI file
# stays out of the build directory. The dialog sits in the corner of the Wine desktop.
folder=$(mktemp -d)
XVFB_PID=
cleanup() {
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  stop_xvfb
  rm -rf "$folder"
}
trap cleanup EXIT
cp build/mingw/reelbo.exe build/mingw/preset.dat "$folder/"
{
  printf '[リール坊]\r\nlPosX=0\r\nlPosY=0\r\n'
  for kv in "$@"; do printf '%s\r\n' "$kv"; done
} | iconv -f UTF-8 -t CP932 >"$folder/reelbo.ini"

start_xvfb 1024x768x24
# Wine's own desktop window draws the title bar that a window manager would otherwise add.
scripts/wine-run.sh "$WINEPREFIX" cmd /c ver >/dev/null 2>&1 || true
LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 REELBO_WINE_TIMEOUT=60 \
  scripts/wine-run.sh "$WINEPREFIX" explorer /desktop=reelbo,640x600 "$folder/reelbo.exe" >/dev/null 2>&1 &
for i in $(seq 1 600); do  # up to two minutes on a slow machine
  xwininfo -root -tree 2>/dev/null | grep -q 'リール坊4号' && break
  sleep 0.2
done
xwininfo -root -tree 2>/dev/null | grep -q 'リール坊4号' || { echo "the dialog did not appear" >&2; exit 1; }
sleep 1.5  # let it paint
desktop=$(xwininfo -root -tree | awk '/"reelbo - Wine desktop"/ {print $1; exit}')
mkdir -p "$(dirname "$out")"
# The desktop window, trimmed of the desktop's plain background around the dialog.
import -window "${desktop:-root}" png:- | convert png:- -trim +repage "$out"
echo "Saved $out ($(identify -format '%wx%h' "$out"))"
