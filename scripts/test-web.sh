#!/usr/bin/env bash
# Installs what the web page's tests need, builds the page (web preset) and the native
# reelbo-report (debug preset) whose output the page is compared with, and runs the
# browser tests in headless Chromium driven by puppeteer-core (web/package-lock.json).
# REELBO_SCREENSHOT=FILE also writes a PNG of the page at the phone viewport.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${NATIVE_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
command -v npm >/dev/null || ensure_packages npm
jobs=${REELBO_JOBS:-$JOBS}

echo "== web"
cmake --preset debug >/dev/null
cmake --build --preset debug -j "$jobs" --target reelbo-report
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
# puppeteer-core never downloads a browser; the tests use Debian's Chromium.
(cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
cd web
REELBO_SITE="$PWD/../build/web/site" REELBO_REPORT="$PWD/../build/debug/reelbo-report" \
  node --test --test-concurrency=1 test/*.test.mjs
