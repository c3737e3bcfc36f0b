#!/usr/bin/env bash
# Draws the page's PNG icons from web/site/icon.svg with rsvg-convert (librsvg2-bin): 192
# and 512 px as they are, and for the home screens a full square (maskable, 512 px, and the
# apple-touch-icon, 180 px) with the drawing inside the safe zone, the middle 80 %.
# The PNGs are committed; run this after changing icon.svg.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages librsvg2-bin
site=web/site
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# The square: the icon's background colour all over, the icon drawn at 80 % in the middle.
background=$(sed -n 's/.*<rect width="512" height="512" rx="[0-9]*" fill="\(#[0-9a-f]*\)".*/\1/p' "$site/icon.svg")
{
  echo '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 512 512">'
  echo "  <rect width=\"512\" height=\"512\" fill=\"$background\"/>"
  sed -e '1s/<svg [^>]*>/<svg x="51.2" y="51.2" width="409.6" height="409.6" viewBox="0 0 512 512">/' "$site/icon.svg"
  echo '</svg>'
} >"$tmp/square.svg"
rsvg-convert -w 192 -h 192 -o "$site/icon-192.png" "$site/icon.svg"
rsvg-convert -w 512 -h 512 -o "$site/icon-512.png" "$site/icon.svg"
rsvg-convert -w 512 -h 512 -b "$background" -o "$site/icon-maskable.png" "$tmp/square.svg"
rsvg-convert -w 180 -h 180 -b "$background" -o "$site/apple-touch-icon.png" "$tmp/square.svg"
