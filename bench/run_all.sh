#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/ unless told otherwise) and runs them all:
# the walk pairs against find, the memory of a million pending lines, the cost of a batch
# on listings of 10k to 1M lines and, when it is there, the sort benchmark. Ends with a
# summary of the figures.
#
#   bench/run_all.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
tree=${LEDGERLY_BENCH_TREE:-/tmp/ledgerly-bench}
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

"$root/scripts/setup"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_GUI=OFF \
  -DBUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --parallel 2 --target ledgerly-dump fs-walk pending-memory batch_bench

echo "=== walk: ledgerly-dump against find over $tree"
"$root/bench/walk_bench.sh" "$build/bin" "$tree" | tee "$log/walk.txt"

echo "=== memory of 1,000,000 pending lines"
"$build/bin/pending-memory" 1000000 | tee "$log/memory.txt"

echo "=== cost of one batch"
"$build/bin/batch_bench" --benchmark_min_time=0.5 | tee "$log/batch.txt"

if [ -f "$root/bench/sort_bench.sh" ]; then
  echo "=== sort: ledgerly-dump --sort-lines against sort -V"
  bash "$root/bench/sort_bench.sh" "$build/bin/ledgerly-dump" | tee "$log/sort.txt" ||
    echo "sort_bench.sh failed (exit ${PIPESTATUS[0]})" | tee -a "$log/sort.txt"
fi

echo
echo "=== summary"
sed -n '/^walk pair/,$p' "$log/walk.txt"
grep -E '^memory per line' "$log/memory.txt" | sed 's/^/pending lines: /'
grep -E '^BM_ShowNextBatch' "$log/batch.txt" |
  awk '{printf "batch of a %s-line listing: %s %s CPU\n", substr($1, index($1, "/") + 1), $4, $5}'
[ -f "$log/sort.txt" ] && sed 's/^/sort: /' "$log/sort.txt"
exit 0
