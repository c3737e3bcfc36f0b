#!/usr/bin/env bash
# Installs what the web page's tests need, builds the page (web preset) and the native
# reelbo-report (debug preset) whose output the page is compared with, and runs the
# browser tests in three engines: headless Chromium and Firefox ESR driven by puppeteer-core
# (web/package-lock.json), and WebKitGTK's MiniBrowser through WebKitWebDriver under Xvfb.
# REELBO_ENGINES=chromium,firefox,webkit picks engines; REELBO_SCREENSHOT=FILE also writes a
# PNG of the page at the phone viewport; arguments name test files (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${NATIVE_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
jobs=${REELBO_JOBS:-$JOBS}

echo "== web"
# Before the web build, which minifies the page's scripts with terser.
install_web_npm
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs" --target reelbo-report
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
cd web
# WebKitGTK has no headless mode: it draws on a virtual X display.
if [ -z "${DISPLAY:-}" ]; then
  start_xvfb 1920x1080x24
  trap stop_xvfb EXIT
fi
[ $# -gt 0 ] || set -- test/*.test.mjs
REELBO_SITE="$PWD/../build/web/site" REELBO_REPORT="$PWD/../build/debug/reelbo-report" \
  node --test --test-concurrency=1 "$@"
