#!/usr/bin/env bash
# The program's main job: builds reelbo.exe and starts it under Wine. On a machine
# without a display it says so and prints the default report with reelbo-report.
set -euo pipefail
exec bash "$(dirname "$0")/run-windows.sh" "$@"
