#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix: wine-run.sh PREFIX PROGRAM [ARGS...]
# Used as the cross build's test emulator. A new prefix is initialised once (under a lock,
# since tests start in parallel); every run is bounded by REELBO_WINE_TIMEOUT seconds.
set -uo pipefail
prefix=$1
shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64
# No Mono or Gecko installer prompts: the programs need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=$(command -v wine || command -v wine64) || { echo "wine-run.sh: wine is not installed" >&2; exit 127; }
timeout=${REELBO_WINE_TIMEOUT:-120}

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
      timeout 300 "$wine" wineboot --init >/dev/null 2>&1
      timeout 60 wineserver -w
    fi
  ) 9>"$prefix.lock"
fi

exec timeout --kill-after=10 "$timeout" "$wine" "$@"
