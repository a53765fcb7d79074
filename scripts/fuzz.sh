#!/usr/bin/env bash
# Runs every fuzz target (or those named) for SECONDS each, after replaying its regression inputs.
# CI runs a short pass; run it longer by hand, e.g. scripts/fuzz.sh 1800. Needs the targets built
# by scripts/sanitize.sh address (build-asan/). New crashing inputs land in build-asan/fuzz-artifacts/:
# keep each one, once fixed, under fuzz/regressions/<target>/.
# Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_page_message fuzz_utf8_output fuzz_update_document fuzz_uri_list fuzz_asset_path)
fi
build=build-asan
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for t in "${targets[@]}"; do
  bin="$build/fuzz/$t"
  if [ ! -x "$bin" ]; then
    echo "$bin is missing: run scripts/sanitize.sh address first" >&2
    exit 1
  fi
  echo "== $t: regressions, then ${seconds}s of fuzzing"
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
    "$bin" fuzz/regressions/$t/* 2>&1 | tail -n 3 || status=1
  fi
  work="$build/fuzz-corpus/$t"
  artifacts="$build/fuzz-artifacts"
  mkdir -p "$work" "$artifacts"
  # New inputs go to the work corpus (the first folder); the seeds in the repository stay as they are.
  "$bin" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$t-" "$work" "fuzz/corpus/$t" >"$build/$t.log" 2>&1 || {
    status=1
    tail -n 60 "$build/$t.log"
  }
  grep -E '^stat::number_of_executed_units|^Done' "$build/$t.log" || true
done
exit $status
