#!/usr/bin/env bash
# Builds the fuzz targets (Clang, libFuzzer, address + undefined-behaviour sanitizers) and
# runs each for FUZZ_SECONDS seconds (default 30) from its seeds in fuzz/corpus/<target>.
# The runs work on a copy of the seeds, so the checked-in corpus stays as it is; any
# crash, leak, undefined behaviour or failed check fails the script, and the input that
# caused it is kept in build/fuzz/artifacts.
#   scripts/fuzz.sh [TARGET...]   (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/packages.sh
ensure_packages cmake make "${CLANG_PACKAGES[@]}"

seconds=${FUZZ_SECONDS:-30}
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(presets_fuzz ini_fuzz report_fuzz records_fuzz)

echo "== fuzz"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p build/fuzz/artifacts
for target in "${targets[@]}"; do
  corpus=$work/${target%_fuzz}
  cp -r "fuzz/corpus/${target%_fuzz}" "$corpus"
  log=$work/$target.log
  # -timeout: one input taking a minute is a hang, whatever the machine.
  if ! build/fuzz/fuzz/"$target" -max_total_time="$seconds" -timeout=60 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$PWD/build/fuzz/artifacts/$target-" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$target failed; the input is in build/fuzz/artifacts" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  echo "$target: $runs runs in ${seconds} s ($rate exec/s), corpus $(ls "$corpus" | wc -l) inputs"
done
