#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every test suite: the native suites
# under the address + undefined-behaviour sanitizers (GCC), the Clang build with warnings
# as errors, the test programs that run threads under the thread sanitizer, the domain
# sweep of the Slomaga computation, the fuzz targets for a bounded time, the Windows
# build's tests under Wine with the real dialog, a second Windows build that must give the
# same bytes, and the web page's tests in Chromium, Firefox ESR and WebKitGTK.
#
# The browser tests (one process per engine), the Windows stage (the Wine prefix, the
# cross build, the tests under Wine) and the fuzzers run in the background beside the
# native builds and suites, which run at the lowest CPU priority, so that the browser
# tests, which time what a user sees, get the processor when they need it. A background
# stage's output goes to build/ci/STAGE.log and is shown when the stage is waited for;
# every stage runs even when another failed, and the script fails, naming each stage that
# failed, when any did (scripts/stages.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# Everything at once: stages running side by side must not install at the same time.
ensure_packages "${NATIVE_PACKAGES[@]}" "${CLANG_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

logs=build/ci
. scripts/stages.sh

# The debug trees of the run carry line tables only (-g1): what a sanitizer's report names
# (function, file, line) at a fraction of full debug information's compile time.
sanitize() {
  cmake --preset sanitize -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
  cmake --build --preset sanitize -j "$JOBS"
  # The tests' temporary files go to a folder of their own, which they must leave empty.
  local tmp
  tmp=$(mktemp -d)
  TMPDIR=$tmp ctest --preset sanitize -j "$JOBS"
  rmdir "$tmp" || { echo "the sanitize tests left files behind:" >&2; ls -A "$tmp" >&2; exit 1; }
}

# Clang's warnings as errors over every target, the tests' and benchmarks' sources too,
# without debug information: nothing here is run. (The suites run in the sanitize tree; a
# second run of them would find what that one finds. Clang-built code runs in the fuzz
# targets.)
clang_build() {
  cmake --preset clang -DCMAKE_CXX_FLAGS_DEBUG=-O0 >/dev/null
  cmake --build --preset clang -j "$JOBS"
}

tsan() {
  local t
  cmake --preset tsan -DCMAKE_CXX_FLAGS_DEBUG=-g1 >/dev/null
  cmake --build --preset tsan -j "$JOBS" --target report_tests ui_tests presets_tests platform_tests
  for t in report_tests ui_tests presets_tests platform_tests; do
    TSAN_OPTIONS=halt_on_error=1 "build/tsan/tests/$t" --gtest_brief=1
  done
}

# The release tree: the sweep, and GCC's optimised build of the benchmarks (warnings as
# errors; reelbo-report was built for the web tests).
sweep() {
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$JOBS" --target reelbo_sweep reelbo_bench
  # Its summary and any broken invariant; the exit code says whether one broke.
  build/release/reelbo_sweep --quick --threads "$JOBS" | sed -n '/^phase\|  runs \|VIOLATION/p'
}

# Priorities: the browser tests, which time what a user sees, first (niceness 0); the
# Windows stage (the Wine prefix, the cross build, its tests) and the fuzzers, which run for
# a fixed time, next (10); the builds and suites, which fill whatever is left, last (19).
run_stage web-build env REELBO_REPORT_PRESET=release bash scripts/test-web.sh --build-only
if ! stage_failed web-build; then
  start_stage web env REELBO_REPORT_PRESET=release bash scripts/test-web.sh --no-build
fi
STAGE_NICE=10 start_stage windows bash scripts/test-windows.sh
STAGE_NICE=19 run_stage fuzz-build bash scripts/fuzz.sh --build-only
if ! stage_failed fuzz-build; then
  STAGE_NICE=10 start_stage fuzz env FUZZ_JOBS=99 bash scripts/fuzz.sh --no-build
fi
STAGE_NICE=19 run_stage sanitize sanitize
STAGE_NICE=19 run_stage clang clang_build
STAGE_NICE=19 run_stage tsan tsan
STAGE_NICE=19 run_stage sweep sweep
end_stage windows
# After the Windows stage: it builds build/mingw, which this compares with a second tree.
STAGE_NICE=19 run_stage reproducible bash scripts/reproducible.sh
[ -z "${stage_pid[fuzz]:-}" ] || end_stage fuzz
[ -z "${stage_pid[web]:-}" ] || end_stage web

stages_summary
