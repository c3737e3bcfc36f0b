#!/usr/bin/env bash
# Builds the web page (web preset) and serves build/web/site on 127.0.0.1 with Python's
# http.server, printing the URL. PORT=N chooses the port (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages cmake make emscripten python3
cmake --preset web >/dev/null
cmake --build --preset web -j "$JOBS"
port=${PORT:-8080}
echo "リール坊: http://127.0.0.1:$port/ (Ctrl+C to stop)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
