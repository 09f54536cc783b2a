#!/usr/bin/env bash
# Runs every libFuzzer target built in <build> for <seconds> each, on its seed corpus in
# fuzz/corpus/<name>. New inputs go to <build>/corpus/<name>, findings to <build>/findings/.
# Fails when a target finds a crash, a sanitizer report or a timeout.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-30}
mkdir -p "$build/findings"
status=0
for fuzzer in "$build"/fuzz/fuzz_*; do
  [ -f "$fuzzer" ] && [ -x "$fuzzer" ] || continue
  name=${fuzzer##*/fuzz_}
  mkdir -p "$build/corpus/$name" "fuzz/corpus/$name"
  if ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$fuzzer" \
      -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$name-" \
      "$build/corpus/$name" "fuzz/corpus/$name" >"$build/findings/$name.log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/findings/$name.log" | grep -o '[0-9]*$' || echo '?')
    echo "fuzz $name: $runs inputs in $seconds s, nothing found"
  else
    echo "fuzz $name: FOUND A FAULT, see $build/findings/$name.log"
    grep -E 'ERROR|SUMMARY|runtime error' "$build/findings/$name.log" | head -5 || true
    status=1
  fi
done
exit $status
