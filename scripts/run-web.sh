#!/usr/bin/env bash
# Builds the web page (web preset) and serves build/web/site on 127.0.0.1, printing the
# URL: gzip where the browser accepts it, and "Cache-Control: no-cache" on every file
# (scripts/serve-web.py; a static host should do the same). PORT=N chooses the port
# (default 8080).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages cmake make emscripten python3 nodejs
install_web_npm
cmake --preset web >/dev/null
cmake --build --preset web -j "$JOBS"
port=${PORT:-8080}
echo "リール坊: http://127.0.0.1:$port/ (Ctrl+C to stop)"
exec python3 scripts/serve-web.py "$port" build/web/site
