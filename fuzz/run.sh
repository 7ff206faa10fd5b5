#!/usr/bin/env bash
# run.sh BUILD_DIR SECONDS: runs every BUILD_DIR/fuzz/fuzz_X for SECONDS on a
# scratch copy of fuzz/corpus/X, so the committed seeds stay as they are.
# Fails when any target finds a crash; its reproducer is kept in
# BUILD_DIR/fuzz/findings/X/.
set -euo pipefail

usage="usage: run.sh BUILD_DIR SECONDS"
build=${1:?$usage}
seconds=${2:?$usage}
here=$(cd "$(dirname "$0")" && pwd)
# Undefined behaviour stops a run as a crash does; a caller's own options
# come last, so they still win.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

ran=0
failed=()
for bin in "$build"/fuzz/fuzz_*; do
  [[ -f $bin && -x $bin ]] || continue
  target=$(basename "$bin")
  name=${target#fuzz_}
  seeds=$here/corpus/$name
  if [[ ! -d $seeds ]]; then
    echo "skipping $target: no seed folder $seeds"
    continue
  fi
  corpus=$scratch/$name
  findings=$build/fuzz/findings/$name
  mkdir -p "$corpus" "$findings"
  cp -R "$seeds"/. "$corpus"/
  echo "== $target for ${seconds}s"
  ran=$((ran + 1))
  if ! "$bin" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus"; then
    failed+=("$target")
  fi
done

if ((ran == 0)); then
  echo "no fuzz targets with seeds in $build/fuzz" >&2
  exit 1
fi
if ((${#failed[@]} > 0)); then
  echo "findings from: ${failed[*]} (see $build/fuzz/findings/)" >&2
  exit 1
fi
echo "all $ran fuzz targets ran clean"
