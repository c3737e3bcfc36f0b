# Sourced by scripts/test.sh: runs stages, each a command, now or in the background, and
# sums them up. Set logs (a folder) first; set -euo pipefail is assumed.
#   start_stage NAME COMMAND...  end_stage NAME  run_stage NAME COMMAND...  stages_summary
# STAGE_NICE=N (in the environment of start_stage or run_stage) runs the stage at that
# niceness.
rm -rf "$logs"
mkdir -p "$logs"
# Job control: each background stage is a process group of its own, ended whole on exit.
set -m
declare -A stage_pid=() stage_began=()
failed=()
timeline=()

stop_stages() {
  local name
  for name in "${!stage_pid[@]}"; do kill -- "-${stage_pid[$name]}" 2>/dev/null || true; done
}
trap stop_stages EXIT
# A signal ends the script through its exit, so that the stages are ended too.
trap 'exit 130' INT
trap 'exit 143' TERM

# A stage's end, written by the stage itself: the script's second, and the processor time
# (user + system seconds) of what the stage ran.
stage_exit() {
  local cpu
  times >"$logs/$1.times"  # here, not in a pipe: a subshell would have its own times
  cpu=$(tail -n 1 "$logs/$1.times" | awk '{ for (i = 1; i <= NF; i++) { split($i, t, /[ms]/); s += t[1] * 60 + t[2] } } END { printf "%d", s }')
  echo "$SECONDS $cpu" >"$logs/$1.end"
}

# In a stage's shell: its niceness, STAGE_NICE (raising it needs no privilege).
stage_nice() {
  [ -z "${STAGE_NICE:-}" ] || renice -n "$STAGE_NICE" -p "$BASHPID" >/dev/null
}

# start_stage NAME COMMAND...: runs COMMAND in the background, its output in build/ci/NAME.log.
start_stage() {
  local name=$1
  shift
  echo "-- $name: started in the background ($logs/$name.log)"
  stage_began[$name]=$SECONDS
  ( trap "stage_exit $name" EXIT; stage_nice; "$@" ) >"$logs/$name.log" 2>&1 &
  stage_pid[$name]=$!
}

# Notes a stage's end: its time, and its name among the failed when rc is not 0.
stage_ended() {
  local name=$1 rc=$2 end cpu
  read -r end cpu <"$logs/$name.end" || { end=$SECONDS cpu=?; }
  timeline+=("$(printf '%-13s %4d s from %4d s, %5s s CPU  %s' "$name" $(( end - stage_began[$name] )) \
    "${stage_began[$name]}" "$cpu" "$([ "$rc" -eq 0 ] && echo ok || echo "FAILED (exit $rc)")")")
  if [ "$rc" -ne 0 ]; then
    echo "-- $name FAILED (exit $rc)" >&2
    failed+=("$name")
  fi
}

# end_stage NAME: waits for a background stage and shows its output.
end_stage() {
  local name=$1 rc=0
  wait "${stage_pid[$name]}" || rc=$?
  unset "stage_pid[$name]"
  echo "== $name (background stage, output of $logs/$name.log)"
  cat "$logs/$name.log"
  stage_ended "$name" "$rc"
}

# run_stage NAME COMMAND...: runs COMMAND now, its output shown as it comes. (It runs as a
# job that is waited for, so that `set -e` holds inside it.)
run_stage() {
  local name=$1 rc=0
  shift
  echo "== $name"
  stage_began[$name]=$SECONDS
  ( trap "stage_exit $name" EXIT; stage_nice; "$@" ) &
  stage_pid[$name]=$!
  wait $! || rc=$?
  unset "stage_pid[$name]"
  stage_ended "$name" "$rc"
}

# The closing table (each stage's seconds, start and processor time) and the verdict:
# returns 1, naming the failed stages, when any failed.
stages_summary() {
  echo "== stages ($SECONDS s in all)"
  printf '%s\n' "${timeline[@]}"
  if [ ${#failed[@]} -gt 0 ]; then
    echo "failed: ${failed[*]}" >&2
    return 1
  fi
  echo "every stage passed"
}

# Whether the stage NAME failed.
stage_failed() {
  local name
  for name in "${failed[@]}"; do [ "$name" != "$1" ] || return 0; done
  return 1
}
