#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every test suite: native debug,
# the address + undefined-behaviour sanitizer build (both with the benchmark and the
# sweep tool built), and the Windows build under Wine with the real dialog.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${NATIVE_PACKAGES[@]}"

for preset in debug sanitize; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
  ctest --preset "$preset" -j "$JOBS"
done

echo "== tsan (the test programs that run threads)"
cmake --preset tsan >/dev/null
cmake --build --preset tsan -j "$JOBS" --target report_tests ui_tests presets_tests platform_tests
for t in report_tests ui_tests presets_tests platform_tests; do
  TSAN_OPTIONS=halt_on_error=1 "build/tsan/tests/$t" --gtest_brief=1
done

bash scripts/test-windows.sh
bash scripts/test-web.sh
