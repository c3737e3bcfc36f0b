#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every test suite: native debug, the
# address + undefined-behaviour sanitizer build and the Clang build, the test programs
# that run threads under the thread sanitizer, the domain sweep of the Slomaga
# computation, the fuzz targets for a bounded time, the Windows build's tests under Wine
# with the real dialog, a second Windows build that must give the same bytes, and the web
# page's tests in headless Chromium.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${NATIVE_PACKAGES[@]}" "${CLANG_PACKAGES[@]}"

for preset in debug sanitize clang; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
  # The tests' temporary files go to a folder of their own, which they must leave empty.
  tmp=$(mktemp -d)
  TMPDIR=$tmp ctest --preset "$preset" -j "$JOBS"
  rmdir "$tmp" || { echo "the $preset tests left files behind:" >&2; ls -A "$tmp" >&2; exit 1; }
done

echo "== tsan (the test programs that run threads)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$JOBS" --target report_tests ui_tests presets_tests platform_tests
for t in report_tests ui_tests presets_tests platform_tests; do
  TSAN_OPTIONS=halt_on_error=1 "build/tsan/tests/$t" --gtest_brief=1
done

echo "== sweep"
cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target reelbo_sweep
# Its summary and any broken invariant; the exit code says whether one broke.
build/release/reelbo_sweep --quick --threads "$JOBS" | sed -n '/^phase\|  runs \|VIOLATION/p'

bash scripts/fuzz.sh

bash scripts/test-windows.sh
bash scripts/reproducible.sh
bash scripts/test-web.sh
