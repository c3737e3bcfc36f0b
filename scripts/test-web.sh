#!/usr/bin/env bash
# Installs what the web page's tests need, builds the page (web preset) and the native
# reelbo-report (debug preset) whose output the page is compared with, and runs the
# browser tests in three engines: headless Chromium and Firefox ESR driven by puppeteer-core
# (web/package-lock.json), and WebKitGTK's MiniBrowser through WebKitWebDriver under Xvfb.
# The engines run side by side, one node --test process each (every test file serves the
# site itself); each process's output goes to build/web-test/ENGINE.log and is shown whole
# when it fails, else its closing summary. A plain test() (no forEachEngine) is Chromium's
# and runs in the Chromium process only.
# REELBO_ENGINES=chromium,firefox,webkit picks engines; REELBO_SCREENSHOT=FILE also writes a
# PNG of the page at the phone viewport; arguments name test files (default: all).
#   scripts/test-web.sh [--build-only | --no-build] [web/test/FILE...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${NATIVE_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
build=1 run=1
case "${1:-}" in
  --build-only) run=0; shift ;;
  --no-build) build=0; shift ;;
esac
# REELBO_REPORT_PRESET: the native tree whose reelbo-report is compared with (CI: release).
report_preset=${REELBO_REPORT_PRESET:-debug}
jobs=${REELBO_JOBS:-$JOBS}

if [ "$build" = 1 ]; then
  echo "== web (build)"
  # Before the web build, which minifies the page's scripts with terser.
  install_web_npm
  cmake --preset "$report_preset" >/dev/null
  cmake --build --preset "$report_preset" -j "$jobs" --target reelbo-report
  cmake --preset web >/dev/null
  cmake --build --preset web -j "$jobs"
fi
[ "$run" = 1 ] || exit 0

cd web
logs=$PWD/../build/web-test
rm -rf "$logs"
mkdir -p "$logs"
IFS=, read -ra engines <<<"${REELBO_ENGINES:-chromium,firefox,webkit}"
declare -A pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  stop_xvfb
}
trap cleanup EXIT
# WebKitGTK has no headless mode: it draws on a virtual X display.
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb 1920x1080x24
fi
[ $# -gt 0 ] || set -- test/*.test.mjs
for engine in "${engines[@]}"; do
  hook=()
  [ "$engine" = chromium ] || hook=(--import ./test/chromium-elsewhere.mjs)
  REELBO_ENGINES=$engine REELBO_SITE="$PWD/../build/web/site" REELBO_REPORT="$PWD/../build/$report_preset/reelbo-report" \
    node "${hook[@]}" --test --test-concurrency=1 "$@" >"$logs/$engine.log" 2>&1 &
  pids[$engine]=$!
done
failed=()
for engine in "${engines[@]}"; do
  if wait "${pids[$engine]}"; then
    echo "== web: $engine"
    tail -n 20 "$logs/$engine.log" | grep -E '^# (tests|suites|pass|fail|cancelled|skipped|todo|duration_ms) ' || true
  else
    echo "== web: $engine FAILED; its output ($logs/$engine.log):"
    cat "$logs/$engine.log"
    failed+=("$engine")
  fi
  unset "pids[$engine]"
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "the web tests failed in: ${failed[*]}" >&2
  exit 1
fi
echo "the web tests passed in: ${engines[*]}"
