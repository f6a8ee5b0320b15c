#!/usr/bin/env bash
# Whole-process walk timings, the programs run in turn round after round (paired_runs.py),
# warm cache, output to /dev/null: ledgerly-dump against find over the same tree, names alone
# and with sizes, and against fs-walk (the same walk without the engine, on one thread), the
# floor of what the file system costs to a single-threaded walk; and on one processor
# (taskset), against the same engine with no read-ahead. Prints one line per pair with the
# median of its per-round ratios; a ratio < 1 means faster.
#
#   bench/walk_bench.sh [BIN_DIR [TREE]]     (defaults: build-bench/bin, /tmp/ledgerly-bench)
#
# A TREE under /tmp/ledgerly-bench* is made by make_tree.py first (a name ending in -4level
# gives the regular tree, 4 levels of 8 folders; -small, 20,000 folders of 1-8 entries); any
# other folder, such as /usr, is walked as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build-bench/bin}
tree=${2:-/tmp/ledgerly-bench}
runs=${WALK_RUNS:-30}

case $tree in
  /tmp/ledgerly-bench*-4level) python3 "$root/bench/make_tree.py" "$tree" --levels 4 --fanout 8 ;;
  /tmp/ledgerly-bench*-small) python3 "$root/bench/make_tree.py" "$tree" --small-folders --dirs 20000 ;;
  /tmp/ledgerly-bench*) python3 "$root/bench/make_tree.py" "$tree" ;;
esac
dump="$bin/ledgerly-dump"
walk="$bin/fs-walk"

# The same listing must come out of both programs before their times mean anything (on a
# tree of plain names: elsewhere a name with a control character shows as '?' in a listing).
if [[ $tree == /tmp/ledgerly-bench* ]] && ! diff <("$dump" --subdirs --unsorted "$tree" 2>/dev/null | tr -d '\r' | sort) \
          <(find "$tree" -mindepth 1 \( -type d -printf '%P/\n' \) -o -printf '%P\n' | sort) \
          >/dev/null; then
  echo "walk_bench: ledgerly-dump and find list different entries" >&2
  exit 1
fi

python3 "$root/bench/paired_runs.py" --runs "$runs" \
  --cmd "dump names" "$dump --subdirs --unsorted $tree" \
  --cmd "find names" "find $tree -printf '%P\\n'" \
  --cmd "dump sizes" "$dump --subdirs --unsorted --sizes $tree" \
  --cmd "find sizes" "find $tree -printf '%P - %s\\n'" \
  --cmd "dump one core" "taskset -c 0 $dump --subdirs --unsorted $tree" \
  --cmd "dump --sequential one core" "taskset -c 0 $dump --subdirs --unsorted --sequential $tree" \
  --cmd "fs-walk names" "$walk $tree" \
  --cmd "fs-walk sizes" "$walk --sizes $tree" \
  --pair "dump --subdirs --unsorted / find" "dump names" "find names" "<= 0.80" \
  --pair "dump --subdirs --unsorted / fs-walk (floor)" "dump names" "fs-walk names" "<= 1.00" \
  --pair "dump ... --sizes / find" "dump sizes" "find sizes" "<= 0.95" \
  --pair "dump ... --sizes / fs-walk --sizes (floor)" "dump sizes" "fs-walk sizes" "-" \
  --pair "fs-walk (floor) / find" "fs-walk names" "find names" "-" \
  --pair "dump on one core / its --sequential" "dump one core" "dump --sequential one core" "<= 1.00"

echo "--- one run's own breakdown (walk, sort, batches, output):"
"$dump" --subdirs --unsorted "$tree" 2>&1 >/dev/null
"$dump" --subdirs --unsorted --sizes "$tree" 2>&1 >/dev/null
