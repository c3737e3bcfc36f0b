# Sourced by the other scripts: installs the Debian packages named, when missing.
ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

NATIVE_PACKAGES=(cmake make g++ libc6-dev googletest libgtest-dev libbenchmark-dev python3 nlohmann-json3-dev)
# The Clang build and the fuzz targets (libFuzzer and the sanitizer runtimes).
CLANG_PACKAGES=(clang libclang-rt-14-dev)
# Parallel build and test jobs: JOBS from the environment, else one per core.
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}
# The web page: Emscripten, Python's http.server, and for its tests Node.js with the three
# engines (Chromium, Firefox ESR, WebKitGTK's WebDriver and MiniBrowser) on a virtual display,
# with a Japanese font.
WEB_PACKAGES=(cmake make emscripten python3 chromium nodejs firefox-esr webkit2gtk-driver xvfb fonts-noto-cjk)
# The web page's npm packages (web/package-lock.json): terser, which minifies the page's
# scripts at build time, and the browser tests' puppeteer-core (which never downloads a
# browser: the tests use Debian's) and axe-core.
install_web_npm() {
  command -v npm >/dev/null || ensure_packages npm
  (cd web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
}
# The Windows program: MinGW-w64 cross compiler, GoogleTest sources, Wine, Japanese fonts
# and zip for the distribution ZIP.
WINDOWS_PACKAGES=(cmake make g++-mingw-w64-x86-64 googletest wine wine64 fonts-ipafont-gothic fonts-noto-cjk fonts-wine fontconfig zip)

# Starts Xvfb on a free display and exports DISPLAY; XVFB_PID is set for stop_xvfb.
start_xvfb() {
  local size=${1:-1024x768x24} numfile
  numfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$size" -nolisten tcp 3>"$numfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  # Up to a minute: a loaded machine can be slow to start it.
  local i
  for i in $(seq 1 600); do
    [ -s "$numfile" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$numfile" ]; then
    echo "Xvfb did not start" >&2
    rm -f "$numfile"
    return 1
  fi
  export DISPLAY=":$(tr -dc 0-9 <"$numfile")"
  rm -f "$numfile"
}
stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null
  XVFB_PID=
  return 0
}
