#!/usr/bin/env bash
# Builds the benchmarks (Release, in build-bench/ unless told otherwise) and runs them all:
# the walk pairs against find and against the bare walk on two trees (the regular 4-level
# tree of make_tree.py and /usr), the read-ahead against the sequential walk over /usr and
# generated trees (read_ahead_bench.sh), the walk over sshfs (sshfs_bench.sh) and over a file
# share's latency and with cold caches (latency_bench.sh, where FUSE and root are there), the memory of a million pending lines,
# unsorted and sorted, the cost of a batch on listings of 10k to 1M lines, and the sort against
# sort -V and a byte sort. Ends with a summary of the figures.
#
#   bench/run_all.sh [BUILD_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
trees=(${LEDGERLY_BENCH_TREES:-/tmp/ledgerly-bench-4level /usr})
log=$(mktemp -d)
trap 'rm -rf "$log"' EXIT

"$root/scripts/setup"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_GUI=OFF \
  -DBUILD_BENCHMARKS=ON >/dev/null
targets=(ledgerly-dump fs-walk pending-memory batch_bench)
# latency-fs exists only where libfuse3 was found; latency_bench.sh says so when it is missing.
grep -q '^FUSE3_FOUND:INTERNAL=1' "$build/CMakeCache.txt" && targets+=(latency-fs)
cmake --build "$build" --parallel 2 --target "${targets[@]}"

for tree in "${trees[@]}"; do
  echo "=== walk: ledgerly-dump against find and fs-walk over $tree"
  echo "tree: $tree" >>"$log/walk.txt"
  "$root/bench/walk_bench.sh" "$build/bin" "$tree" | tee -a "$log/walk.txt"
done

echo "=== read-ahead: ledgerly-dump against its --sequential over /usr and generated trees"
"$root/bench/read_ahead_bench.sh" "$build/bin" | tee "$log/read-ahead.txt"

echo "=== walk over sshfs: ledgerly-dump against find and fdfind through an OpenSSH server"
bash "$root/bench/sshfs_bench.sh" "$build/bin" | tee "$log/sshfs.txt" ||
  echo "sshfs_bench.sh failed (exit ${PIPESTATUS[0]})" | tee -a "$log/sshfs.txt"

echo "=== walk over latency: ledgerly-dump against find and fdfind through latency-fs, and cold"
bash "$root/bench/latency_bench.sh" "$build/bin" | tee "$log/latency.txt" ||
  echo "latency_bench.sh failed (exit ${PIPESTATUS[0]})" | tee -a "$log/latency.txt"

echo "=== memory of 1,000,000 pending lines"
"$build/bin/pending-memory" 1000000 | tee "$log/memory.txt"
"$build/bin/pending-memory" 1000000 --sorted | tee "$log/memory-sorted.txt"

echo "=== cost of one batch"
"$build/bin/batch_bench" --benchmark_min_time=0.5 | tee "$log/batch.txt"

echo "=== sort: ledgerly-dump --sort-lines against sort -V and a byte sort"
bash "$root/bench/sort_bench.sh" "$build/bin/ledgerly-dump" | tee "$log/sort.txt" ||
  echo "sort_bench.sh failed (exit ${PIPESTATUS[0]})" | tee -a "$log/sort.txt"

echo
echo "=== summary"
grep -E '^(tree: |command|pair|dump |fs-walk |find )' "$log/walk.txt"
{ grep -E '^(===|read_ahead_bench|pair|dump )' "$log/read-ahead.txt" || true; } |
  sed 's/^/read-ahead: /'
{ grep -E '^(===|sshfs_bench|command|pair|dump |find |fdfind )' "$log/sshfs.txt" || true; } |
  sed 's/^/sshfs: /'
{ grep -E '^(===|latency_bench|command|pair|dump |find |fdfind )' "$log/latency.txt" || true; } |
  sed 's/^/latency: /'
grep -E '^memory per line' "$log/memory.txt" | sed 's/^/pending lines: /'
grep -E '^peak while' "$log/memory-sorted.txt" | sed 's/^/sorted listing: /'
grep -E '^BM_ShowNextBatch' "$log/batch.txt" |
  awk '{printf "batch of a %s-line listing: %s %s CPU\n", substr($1, index($1, "/") + 1), $4, $5}'
sed 's/^/sort: /' "$log/sort.txt"
exit 0
