#!/usr/bin/env bash
# Measures how long reelbo.exe takes under Wine from CreateProcess to a filled report box,
# against a trivial MinGW-w64 dialog (one edit filled while it initialises) built with the
# same preset, against that trivial dialog with reelbo.exe's manifest (common controls 6
# with visual styles, which reelbo.exe's controls use and the plain one's do not), and
# against reelbo.exe's own template and manifest shown by that same trivial code (what the
# window costs before the program does anything). The four are started in turn, RUNS
# times each (default 15) after a round of warm-up, and the medians and ratios are printed. They run from a temporary folder with the sample preset.dat, so
# no reelbo.ini of the build is touched.
#   bash scripts/startup-windows.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${WINDOWS_PACKAGES[@]}" xvfb
runs=${1:-15}

export WINEPREFIX=$PWD/build/mingw/wineprefix
XVFB_PID=
work=$(mktemp -d)
cleanup() {
  rm -rf "$work"
  stop_xvfb
}
trap cleanup EXIT
[ -n "${DISPLAY:-}" ] || start_xvfb

cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$JOBS" --target reelbo reelbo_trivial_dialog \
  reelbo_trivial_themed_dialog reelbo_template_dialog reelbo_start_timer >/dev/null
cp build/mingw/reelbo.exe build/mingw/preset.dat build/mingw/startup/*.exe "$work/"

echo "Starting each program $runs times under Wine ($(wine --version 2>/dev/null))"
scripts/wine-run.sh "$WINEPREFIX" "$work/reelbo_start_timer.exe" "$runs" \
  "$work/reelbo_trivial_dialog.exe" "$work/reelbo_trivial_themed_dialog.exe" \
  "$work/reelbo_template_dialog.exe" "$work/reelbo.exe" |
  tr -d '\r' >"$work/times"
if grep -q failed "$work/times"; then
  cat "$work/times" >&2
  exit 1
fi
median() {
  grep "^$1 " "$work/times" | cut -d' ' -f2 | sort -n |
    awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f", m / 1000}'
}
trivial=$(median reelbo_trivial_dialog.exe)
themed=$(median reelbo_trivial_themed_dialog.exe)
template=$(median reelbo_template_dialog.exe)
reelbo=$(median reelbo.exe)
echo "trivial dialog:                  median $trivial ms"
echo "trivial dialog, styled controls: median $themed ms"
echo "reelbo.exe's template alone:     median $template ms"
echo "reelbo.exe:                      median $reelbo ms"
awk -v r="$reelbo" -v t="$trivial" -v s="$themed" -v w="$template" 'BEGIN {
  printf "ratio reelbo.exe / trivial dialog: %.2f\n", r / t
  printf "ratio reelbo.exe / trivial dialog with styled controls: %.2f\n", r / s
  printf "ratio reelbo.exe / its template alone: %.2f\n", r / w
}'
