#!/usr/bin/env bash
# Runs a Windows program under Wine in the given prefix: wine-run.sh PREFIX PROGRAM [ARGS...]
# The cross build's test emulator, also used by the run and screenshot scripts.
# A new prefix is initialised once (under a lock, since tests start in parallel), with a
# Japanese font standing in for the dialog's "ＭＳ Ｐゴシック"; every run is bounded by
# REELBO_WINE_TIMEOUT seconds (default 120).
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

# The replacement font: IPAPGothic has the metrics of MS P Gothic, so the dialog keeps the
# proportions it has on Windows; Noto Sans CJK JP when IPA is not installed.
font_replacements() {
  local p="Noto Sans CJK JP" g="Noto Sans Mono CJK JP"
  if fc-list 2>/dev/null | grep IPAPGothic >/dev/null; then p=IPAPGothic g=IPAGothic; fi
  printf '\xff\xfe'
  printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n"ＭＳ Ｐゴシック"="%s"\r\n"ＭＳ ゴシック"="%s"\r\n"MS UI Gothic"="%s"\r\n\r\n' \
    "$p" "$g" "$p" | iconv -f UTF-8 -t UTF-16LE
}

if [ ! -f "$prefix/.reelbo-ready" ]; then
  mkdir -p "$(dirname "$prefix")"
  (
    flock 9
    if [ ! -f "$prefix/.reelbo-ready" ]; then
      timeout 300 "$wine" wineboot --init >/dev/null 2>&1
      reg=$(mktemp --suffix=.reg)
      font_replacements >"$reg"
      timeout 60 "$wine" regedit /S "$(winepath -w "$reg" 2>/dev/null || echo "$reg")" >/dev/null 2>&1
      timeout 60 wineserver -w
      rm -f "$reg"
      touch "$prefix/.reelbo-ready"
    fi
  ) 9>"$prefix.lock"
fi

# A server that outlives single runs: starting one per test is slow, and a server that
# shuts down while the next program starts can leave that program hanging.
wineserver -p30 >/dev/null 2>&1 || true

exec timeout --kill-after=10 "$timeout" "$wine" "$@"
