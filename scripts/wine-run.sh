#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix:
#   wine-run.sh [--gtest] PREFIX PROGRAM [ARGS...]
# The cross build's test emulator (with --gtest), also used by the run and screenshot scripts.
# A new prefix is initialised once (under a lock, since tests start in parallel), with a
# Japanese font standing in for the dialog's "ＭＳ Ｐゴシック"; every run is bounded by
# REELBO_WINE_TIMEOUT seconds (default 600: a cold, loaded 2-core machine is slow).
set -uo pipefail
gtest=0
if [ "${1:-}" = --gtest ]; then
  gtest=1
  shift
fi
prefix=$1
shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win64
# No Mono or Gecko installer prompts: the programs need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=$(command -v wine || command -v wine64) || { echo "wine-run.sh: wine is not installed" >&2; exit 127; }
timeout=${REELBO_WINE_TIMEOUT:-600}

# The prefix's registry settings, as UTF-8 text (regedit is given them in UTF-16).
# The replacement font: IPAPGothic has the metrics of MS P Gothic, so the dialog keeps the
# proportions it has on Windows; Noto Sans CJK JP when IPA is not installed.
# The test programs' windows are not handed to a window manager ("Managed"="N"): on the
# tests' bare Xvfb display there is none, and Wine would wait about 2 s for one whenever a
# window closes. The program itself stays managed, as on a desktop.
prefix_settings() {
  local p="Noto Sans CJK JP" g="Noto Sans Mono CJK JP"
  if fc-list 2>/dev/null | grep IPAPGothic >/dev/null; then p=IPAPGothic g=IPAGothic; fi
  printf 'Windows Registry Editor Version 5.00\r\n\r\n'
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"ＭＳ Ｐゴシック"="%s"\r\n"ＭＳ ゴシック"="%s"\r\n"MS UI Gothic"="%s"\r\n\r\n' \
    "$p" "$g" "$p"
  printf '[HKEY_CURRENT_USER\\Software\\Wine\\AppDefaults\\win32_tests.exe\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
}

# .reelbo-ready holds the version of the settings last written (raise it when they change),
# so a prefix made by an older version of this script is brought up to date.
stamp=2
if [ "$(cat "$prefix/.reelbo-ready" 2>/dev/null)" != "$stamp" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ "$(cat "$prefix/.reelbo-ready" 2>/dev/null)" != "$stamp" ]; then
      if [ ! -f "$prefix/system.reg" ]; then
        # Minutes on a cold, slow machine.
        timeout 1200 "$wine" wineboot --init >/dev/null 2>&1 9>&-
      fi
      reg=$(mktemp --suffix=.reg)
      { printf '\xff\xfe'; prefix_settings | iconv -f UTF-8 -t UTF-16LE; } >"$reg"
      timeout 600 "$wine" regedit /S "$(winepath -w "$reg" 2>/dev/null || echo "$reg")" >/dev/null 2>&1 9>&-
      timeout 600 wineserver -w
      rm -f "$reg"
      echo "$stamp" >"$prefix/.reelbo-ready"
    fi
  ) 9>"$prefix.lock"
fi

# A server that outlives single runs: starting one per test is slow, and a server that
# shuts down while the next program starts can leave that program hanging. A new server's
# session processes are started by a program of our own with its output going nowhere:
# they live as long as the server and keep open whatever output the first program had,
# so a caller waiting for the end of that output (ctest listing the tests) would wait for
# the server to shut down. (A console program first also spares the session a stall of up
# to half a minute that Wine can have when its first programs open windows.)
start_server() {
  (
    flock 9
    if wineserver -p30 >/dev/null 2>&1 9>&-; then  # 0: a server was started, none was running
      timeout 600 "$wine" cmd /c ver </dev/null >/dev/null 2>&1 9>&-
    fi
  ) 9>"$prefix.lock"
}
start_server

if [ "$gtest" = 0 ]; then
  exec timeout --kill-after=10 "$timeout" "$wine" "$@"
fi

# A GoogleTest program writes to standard output whatever it is asked (the test list, the
# filter note, each result), so a run without any output never reached the program: Wine
# failed to start it (now and then, on a loaded machine, in a few hundredths of a second).
# Such a run is tried once more, noted on standard error and counted in PREFIX.retries (one
# line each, for the test script's summary); a second one in a row is a failure. A program
# that ran and failed, or a run that timed out, is never repeated.
# Standard output goes to a file and is copied out when the program has ended: a pipe could
# be held open by Wine's session processes if this run had to start them.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2; do
  timeout --kill-after=10 "$timeout" "$wine" "$@" >"$out"
  rc=$?
  if [ -s "$out" ] || [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    cat "$out"
    exit "$rc"
  fi
  if [ "$attempt" = 1 ]; then
    echo "wine-run.sh: $* did not start (exit $rc, no output); retrying once" >&2
    echo "$(date -u +%FT%TZ) exit $rc: $*" >>"$prefix.retries"
    sleep 1
    start_server
  fi
done
echo "wine-run.sh: $* did not start twice (exit $rc, no output)" >&2
[ "$rc" -ne 0 ] || rc=125
exit "$rc"
