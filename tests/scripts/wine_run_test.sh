#!/usr/bin/env bash
# scripts/wine-run.sh against a stand-in wine: a GoogleTest program that Wine never started
# (no output) is run once more and counted; one that ran and failed, or any program run
# without --gtest, is not repeated.
set -uo pipefail
script=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-run.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/prefix"
echo 2 >"$work/prefix/.reelbo-ready"  # a prefix already set up
# The stand-in wine plays the next line of $work/plan on each call: "silent RC" exits with
# RC and writes nothing; "ran RC" writes a GoogleTest line and exits with RC.
cat >"$work/bin/wine" <<'STUB'
#!/usr/bin/env bash
n=$(($(cat "$STUB_DIR/calls" 2>/dev/null || echo 0) + 1))
echo "$n" >"$STUB_DIR/calls"
read -r kind rc < <(sed -n "${n}p" "$STUB_DIR/plan")
[ "$kind" = ran ] && echo "[==========] 1 test from 1 test suite ran."
[ "$kind" = silent ] && echo "wine: emulator trouble" >&2
exit "${rc:-99}"
STUB
printf '#!/bin/sh\nexit 1\n' >"$work/bin/wineserver"  # a server is running
chmod +x "$work/bin/wine" "$work/bin/wineserver"
export PATH=$work/bin:$PATH STUB_DIR=$work

failures=0
# check NAME PLAN EXPECTED_RC EXPECTED_CALLS EXPECTED_RETRIES EXPECTED_STDOUT [--gtest]
check() {
  local name=$1 plan=$2 want_rc=$3 want_calls=$4 want_retries=$5 want_out=$6
  shift 6
  rm -f "$work/calls" "$work/prefix.retries"
  printf '%b' "$plan" >"$work/plan"
  local out rc calls retries
  out=$(bash "$script" "$@" "$work/prefix" test.exe --gtest_filter=A.B 2>"$work/stderr")
  rc=$?
  calls=$(cat "$work/calls" 2>/dev/null || echo 0)
  retries=0
  [ -f "$work/prefix.retries" ] && retries=$(wc -l <"$work/prefix.retries")
  if [ "$rc" != "$want_rc" ] || [ "$calls" != "$want_calls" ] || [ "$retries" != "$want_retries" ] ||
     [ "$out" != "$want_out" ]; then
    echo "FAIL $name: exit $rc (want $want_rc), wine calls $calls (want $want_calls)," \
      "retries $retries (want $want_retries), output '$out' (want '$want_out')"
    sed 's/^/  stderr: /' "$work/stderr"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
line='[==========] 1 test from 1 test suite ran.'
check "silent failure, then a run: passes"   'silent 1\nran 0\n'   0 2 1 "$line" --gtest
check "silent failure twice: fails"          'silent 1\nsilent 1\n' 1 2 1 "" --gtest
check "silent exit 0 twice: fails"           'silent 0\nsilent 0\n' 125 2 1 "" --gtest
check "ran and failed: not repeated"         'ran 1\nran 0\n'      1 1 0 "$line" --gtest
check "ran and passed"                       'ran 0\n'             0 1 0 "$line" --gtest
check "timed out without output: not repeated" 'silent 124\nran 0\n' 124 1 0 "" --gtest
check "not a test program: never repeated"   'silent 1\nran 0\n'   1 1 0 ""
# The run ends before its standard error is looked at, so nothing of it outlives this script.
printf 'silent 1\nran 0\n' >"$work/plan"
rm -f "$work/calls"
said=$(bash "$script" --gtest "$work/prefix" t.exe 2>&1 >/dev/null)
grep -q 'retrying once' <<<"$said" ||
  { echo "FAIL the retry is not said on standard error"; failures=$((failures + 1)); }
exit $((failures > 0))
