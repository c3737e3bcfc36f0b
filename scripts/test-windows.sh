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
# Runs that Wine failed to start and that were tried again (scripts/wine-run.sh).
retries=$WINEPREFIX.retries
rm -f "$retries"
cleanup() {
  if [ -s "$retries" ]; then
    echo "Wine did not start a test program $(wc -l <"$retries") time(s); each was run again:"
    cat "$retries"
  else
    echo "Wine started every test program at the first attempt"
  fi
  timeout 20 wineserver -k >/dev/null 2>&1 || true
  stop_xvfb
}
trap cleanup EXIT

# The display first: the Wine prefix is set up with the display the dialog tests use.
[ -n "${DISPLAY:-}" ] || start_xvfb
echo "== mingw"
cmake --preset mingw >/dev/null
# Set up the Wine prefix before the build (minutes on a cold, slow machine); the tests are
# listed under Wine when ctest starts.
echo "Setting up the Wine prefix"
scripts/wine-run.sh "$WINEPREFIX" cmd /c ver >/dev/null 2>&1 || true
cmake --build --preset mingw -j "$JOBS"
ctest --preset mingw -j "$JOBS"
