#!/usr/bin/env bash
# scripts/stages.sh, as scripts/test.sh uses it: a stage that fails, in the foreground or in
# the background, makes the run fail and is named; a failing command ends its stage (set -e
# holds inside a stage); every other stage still runs; a background stage's output is shown.
set -uo pipefail
stages=$(cd "$(dirname "$0")/../../scripts" && pwd)/stages.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WORK=$work

# run SCRIPT_BODY: runs the body after sourcing stages.sh; sets out and rc.
run() {
  printf 'set -euo pipefail\nlogs=%q\n. %q\n%s\n' "$work/logs" "$stages" "$1" >"$work/run.sh"
  out=$(bash "$work/run.sh" 2>&1)
  rc=$?
}

failures=0
# expect NAME WANT_RC PATTERN...: each PATTERN (grep -E) is in the output; a pattern
# starting with ! is not.
expect() {
  local name=$1 want_rc=$2 pattern
  shift 2
  local ok=1
  [ "$rc" = "$want_rc" ] || ok=0
  for pattern in "$@"; do
    if [ "${pattern:0:1}" = '!' ]; then
      ! grep -Eq -- "${pattern:1}" <<<"$out" || ok=0
    else
      grep -Eq -- "$pattern" <<<"$out" || ok=0
    fi
  done
  if [ "$ok" = 0 ]; then
    echo "FAIL: $name (exit $rc, expected $want_rc); output:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

run '
start_stage bg1 sh -c "echo bg1-said; exit 0"
run_stage fg1 sh -c "echo fg1-said"
end_stage bg1
stages_summary'
expect "every stage passes" 0 'fg1-said' 'bg1-said' 'every stage passed' '^bg1 .* ok$' '^fg1 .* ok$'

run '
step() { echo step-one; false; echo step-two; }
run_stage fg step
run_stage after sh -c "echo after-ran"
stages_summary'
expect "a failing foreground command ends its stage, the next still runs" 1 \
  'step-one' '!step-two' 'after-ran' '^fg .*FAILED \(exit 1\)$' 'failed: fg$'

run '
start_stage slow sh -c "sleep 1; echo slow-said; exit 3"
run_stage fg sh -c "echo fg-said"
end_stage slow
stages_summary'
expect "a failing background stage fails the run, its output shown" 1 \
  'slow-said' 'fg-said' '^slow .*FAILED \(exit 3\)$' 'failed: slow$'

run '
start_stage a sh -c "exit 2"
run_stage b sh -c "exit 4"
end_stage a
stages_summary'
expect "every failed stage is named" 1 'failed: b a$'

# A background stage still running when the script ends (here: by a failing command
# outside any stage) is ended with it.
run '
start_stage long sh -c "echo \$\$ >\"\$WORK/long.pid\"; sleep 30"
sleep 0.5
false
'
expect "the script's own failure" 1 '^-- long: started'
sleep 0.5
if [ ! -s "$work/long.pid" ] || kill -0 "$(cat "$work/long.pid")" 2>/dev/null; then
  echo "FAIL: a background stage outlived the script"
  failures=$((failures + 1))
fi

# A script stopped by a signal ends its stages, in the background and in the foreground.
printf 'set -euo pipefail\nlogs=%q\n. %q\n%s\n' "$work/logs" "$stages" '
start_stage bg sh -c "echo \$\$ >\"\$WORK/bg.pid\"; sleep 30"
run_stage fg sh -c "echo \$\$ >\"\$WORK/fg.pid\"; sleep 30"' >"$work/run.sh"
bash "$work/run.sh" >/dev/null 2>&1 &
script=$!
for _ in $(seq 1 100); do [ -s "$work/bg.pid" ] && [ -s "$work/fg.pid" ] && break; sleep 0.1; done
kill -TERM "$script"
wait "$script"
rc=$?
sleep 0.5
if [ "$rc" != 143 ] || [ ! -s "$work/bg.pid" ] || [ ! -s "$work/fg.pid" ] ||
   kill -0 "$(cat "$work/bg.pid")" 2>/dev/null || kill -0 "$(cat "$work/fg.pid")" 2>/dev/null; then
  echo "FAIL: a stopped script (exit $rc) left a stage running"
  failures=$((failures + 1))
fi

[ "$failures" = 0 ] || exit 1
echo "stages.sh: every case passed"
