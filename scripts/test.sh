#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every test suite: native debug, the
# address + undefined-behaviour sanitizer build and the Clang build (each with the sweep
# tool built), and the Windows build under Wine with the real dialog.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${NATIVE_PACKAGES[@]}" "${CLANG_PACKAGES[@]}"

for preset in debug sanitize clang; do
  echo "== $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$JOBS"
  ctest --preset "$preset" -j "$JOBS"
done

bash scripts/test-windows.sh
