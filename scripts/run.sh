#!/usr/bin/env bash
# Installs what the build needs, builds the release and prints the report of the
# default settings.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages "${NATIVE_PACKAGES[@]}"

cmake --preset release >/dev/null
cmake --build --preset release -j "$JOBS" --target reelbo-report
./build/release/reelbo-report
