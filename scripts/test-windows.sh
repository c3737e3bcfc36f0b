#!/usr/bin/env bash
# Installs what the Windows build needs, cross-builds the mingw preset and runs its tests
# under Wine: the core suites, and the real dialog driven through window messages (on a
# private Xvfb display when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${WINDOWS_PACKAGES[@]}" xvfb

export WINEPREFIX=$PWD/build/mingw/wineprefix
XVFB_PID=
cleanup() {
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  stop_xvfb
}
trap cleanup EXIT

# The display first: the build already runs Wine (to list the tests), and the Wine session
# it starts must know the display the dialog tests use.
[ -n "${DISPLAY:-}" ] || start_xvfb
echo "== mingw"
cmake --preset mingw >/dev/null
cmake --build --preset mingw -j "$JOBS"
# Bring the Wine session up with a console program: when the first programs of a session
# open windows, Wine can stall for half a minute before showing them.
scripts/wine-run.sh "$WINEPREFIX" cmd /c ver >/dev/null 2>&1 || true
ctest --preset mingw -j "$JOBS"
