#!/usr/bin/env bash
# Builds the fuzz targets (Clang, libFuzzer, address + undefined-behaviour sanitizers) and
# runs each for FUZZ_SECONDS seconds (default 30) from its seeds in fuzz/corpus/<target>.
# The runs work on a copy of the seeds, so the checked-in corpus stays as it is; any
# crash, leak, undefined behaviour or failed check fails the script, and the input that
# caused it is kept in build/fuzz/artifacts. The targets run side by side, FUZZ_JOBS at a
# time (default JOBS, one per core); each one's output is kept in its log and shown when
# it fails.
#   scripts/fuzz.sh [--build-only | --no-build] [TARGET...]   (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages cmake make "${CLANG_PACKAGES[@]}"
build=1 run=1
case "${1:-}" in
  --build-only) run=0; shift ;;
  --no-build) build=0; shift ;;
esac

seconds=${FUZZ_SECONDS:-30}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(presets_fuzz ini_fuzz report_fuzz records_fuzz)

if [ "$build" = 1 ]; then
  echo "== fuzz (build)"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$JOBS"
fi
[ "$run" = 1 ] || exit 0
echo "== fuzz"

work=$(mktemp -d)
pids=()
cleanup() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p build/fuzz/artifacts
fuzz_jobs=${FUZZ_JOBS:-$JOBS}
[ "$fuzz_jobs" -ge 1 ] 2>/dev/null || fuzz_jobs=1

# One target's run, from a copy of its seeds; its exit code is the fuzzer's.
run_target() {
  local target=$1 corpus=$work/${1%_fuzz}
  cp -r "fuzz/corpus/${target%_fuzz}" "$corpus"
  # -timeout: one input taking a minute is a hang, whatever the machine.
  build/fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$PWD/build/fuzz/artifacts/$target-" "$corpus" >"$work/$target.log" 2>&1
}

# Reports one finished target; returns 1 when it failed.
report_target() {
  local target=$1 rc=$2 log=$work/$1.log runs rate
  if [ "$rc" -ne 0 ]; then
    tail -n 60 "$log"
    echo "$target failed (exit $rc); the input is in build/fuzz/artifacts" >&2
    return 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "$target: $runs runs in ${seconds} s ($rate exec/s), corpus $(ls "$work/${target%_fuzz}" | wc -l) inputs"
}

failed=0
for ((first = 0; first < ${#targets[@]}; first += fuzz_jobs)); do
  batch=("${targets[@]:first:fuzz_jobs}")
  pids=()
  for target in "${batch[@]}"; do
    run_target "$target" &
    pids+=($!)
  done
  for i in "${!batch[@]}"; do
    rc=0
    wait "${pids[$i]}" || rc=$?
    report_target "${batch[$i]}" "$rc" || failed=1
  done
  pids=()
done
exit "$failed"
