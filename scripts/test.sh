#!/usr/bin/env bash
# Installs what the tests need, then builds and runs every test suite: the native suites
# under the address + undefined-behaviour sanitizers (GCC), the Clang build with warnings
# as errors, the test programs that run threads under the thread sanitizer, the domain
# sweep of the Slomaga computation, the fuzz targets for a bounded time, the Windows
# build's tests under Wine with the real dialog, a second Windows build that must give the
# same bytes, and the web page's tests in Chromium, Firefox ESR and WebKitGTK.
#
# Stages that mostly wait run in the background beside the ones that compute: the Windows
# stage (the Wine prefix, the cross build, the tests under Wine) and the browser tests (one
# process per engine). What computes meanwhile runs at the lowest CPU priority, so that
# the waiting stages, whose tests time what a user sees, get the processor when they need
# it. A background stage's output goes to build/ci/STAGE.log and is shown when the stage
# is waited for; every stage runs even when another failed, and the script fails, naming
# each stage that failed, when any did.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
# Everything at once: stages running side by side must not install at the same time.
ensure_packages "${NATIVE_PACKAGES[@]}" "${CLANG_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${WINDOWS_PACKAGES[@]}"

logs=build/ci
rm -rf "$logs"
mkdir -p "$logs"
# Job control: each background stage is a process group of its own, ended whole on exit.
set -m
declare -A stage_pid=() stage_began=()
failed=()
timeline=()

stop_stages() {
  local name
  for name in "${!stage_pid[@]}"; do kill -- "-${stage_pid[$name]}" 2>/dev/null || true; done
}
trap stop_stages EXIT

# A stage's end, written by the stage itself: the script's second, and the processor time
# (user + system seconds) of what the stage ran.
stage_exit() {
  local cpu
  times >"$logs/$1.times"  # here, not in a pipe: a subshell would have its own times
  cpu=$(tail -n 1 "$logs/$1.times" | awk '{ for (i = 1; i <= NF; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } } END { printf "%d", s }')
  echo "$SECONDS $cpu" >"$logs/$1.end"
}

# start_stage NAME COMMAND...: runs COMMAND in the background, its output in build/ci/NAME.log.
start_stage() {
  local name=$1
  shift
  echo "-- $name: started in the background ($logs/$name.log)"
  stage_began[$name]=$SECONDS
  ( trap "stage_exit $name" EXIT; "$@" ) >"$logs/$name.log" 2>&1 &
  stage_pid[$name]=$!
}

# Notes a stage's end: its time, and its name among the failed when rc is not 0.
stage_ended() {
  local name=$1 rc=$2 end cpu
  read -r end cpu <"$logs/$name.end" || { end=$SECONDS cpu=?; }
  timeline+=("$(printf '%-13s %4d s from %4d s, %5s s CPU  %s' "$name" $(( end - stage_began[$name] )) \
    "${stage_began[$name]}" "$cpu" "$([ "$rc" -eq 0 ] && echo ok || echo "FAILED (exit $rc)")")")
  if [ "$rc" -ne 0 ]; then
    echo "-- $name FAILED (exit $rc)" >&2
    failed+=("$name")
  fi
}

# end_stage NAME: waits for a background stage and shows its output.
end_stage() {
  local name=$1 rc=0
  wait "${stage_pid[$name]}" || rc=$?
  unset "stage_pid[$name]"
  echo "== $name (background stage, output of $logs/$name.log)"
  cat "$logs/$name.log"
  stage_ended "$name" "$rc"
}

# run_stage NAME COMMAND...: runs COMMAND now, its output shown as it comes. (It runs as a
# job that is waited for, so that `set -e` holds inside it.)
run_stage() {
  local name=$1 rc=0
  shift
  echo "== $name"
  stage_began[$name]=$SECONDS
  ( trap "stage_exit $name" EXIT; "$@" ) &
  wait $! || rc=$?
  stage_ended "$name" "$rc"
}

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

# The Windows stage mostly waits for Wine; its build runs below the browsers' priority too.
windows() { nice -n 10 bash scripts/test-windows.sh; }

run_stage web-build env REELBO_REPORT_PRESET=release bash scripts/test-web.sh --build-only
if [ ${#failed[@]} -eq 0 ]; then
  start_stage web env REELBO_REPORT_PRESET=release bash scripts/test-web.sh --no-build
fi
start_stage windows windows
# From here on this shell's work (and what it starts) yields to the background stages.
renice -n 19 -p $$ >/dev/null
# The fuzzers run for a fixed time: beside everything else, all at once, on what the
# processor has to spare.
run_stage fuzz-build bash scripts/fuzz.sh --build-only
if [ -z "$(printf '%s\n' "${failed[@]}" | grep -x fuzz-build)" ]; then
  start_stage fuzz env FUZZ_JOBS=99 bash scripts/fuzz.sh --no-build
fi
run_stage sanitize sanitize
run_stage clang clang_build
run_stage tsan tsan
run_stage sweep sweep
end_stage windows
# After the Windows stage: it builds build/mingw, which this compares with a second tree.
run_stage reproducible bash scripts/reproducible.sh
[ -z "${stage_pid[fuzz]:-}" ] || end_stage fuzz
[ -z "${stage_pid[web]:-}" ] || end_stage web

echo "== stages ($SECONDS s in all)"
printf '%s\n' "${timeline[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
echo "every stage passed"
