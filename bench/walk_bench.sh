#!/usr/bin/env bash
# Whole-process walk timings, side by side in one hyperfine run, warm cache, output to
# /dev/null: ledgerly-dump against find over the same tree, names alone and with sizes, and
# against fs-walk (the same walk without the engine), the floor of what the file system costs.
# Prints one line per pair with the ratio of the medians; "ratio" < 1 means faster.
#
#   bench/walk_bench.sh [BIN_DIR [TREE]]     (defaults: build-bench/bin, /tmp/ledgerly-bench)
#
# A TREE under /tmp/ledgerly-bench* is made by make_tree.py first (a name ending in -4level
# gives the regular tree, 4 levels of 8 folders); any other folder, such as /usr, is walked
# as it is.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build-bench/bin}
tree=${2:-/tmp/ledgerly-bench}
runs=${WALK_RUNS:-30}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

case $tree in
  /tmp/ledgerly-bench*-4level) python3 "$root/bench/make_tree.py" "$tree" --levels 4 --fanout 8 ;;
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

hyperfine -N --style basic --warmup 3 --runs "$runs" --output=null --export-json "$out/walk.json" \
  -n "dump names" "$dump --subdirs --unsorted $tree" \
  -n "find names" "find $tree -printf %P\\n" \
  -n "dump sizes" "$dump --subdirs --unsorted --sizes $tree" \
  -n "find sizes" "find $tree -printf %P\\ -\\ %s\\n" \
  -n "fs-walk names" "$walk $tree" \
  -n "fs-walk sizes" "$walk --sizes $tree" >"$out/hyperfine.txt"

echo "--- one run's own breakdown (walk, sort, batches, output):"
"$dump" --subdirs --unsorted "$tree" 2>&1 >/dev/null
"$dump" --subdirs --unsorted --sizes "$tree" 2>&1 >/dev/null

python3 - "$out/walk.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
def ms(name): return results[name]["median"] * 1000
def cpu_ms(name): return (results[name]["user"] + results[name]["system"]) * 1000
rows = [
    ("dump --subdirs --unsorted / find", "dump names", "find names", "<= 0.80"),
    ("dump --subdirs --unsorted / fs-walk (floor)", "dump names", "fs-walk names", "<= 1.08"),
    ("dump ... --sizes / find", "dump sizes", "find sizes", "<= 0.95"),
    ("dump ... --sizes / fs-walk --sizes (floor)", "dump sizes", "fs-walk sizes", "-"),
    ("fs-walk (floor) / find", "fs-walk names", "find names", "-"),
]
# On a busy machine the wall times wait for the processor too; user + system time does not.
print(f"{'walk pair (median wall, mean CPU)':44} {'ours ms':>9} {'other ms':>9} {'ratio':>7}"
      f" {'CPU ratio':>10}  target")
for label, ours, other, target in rows:
    print(f"{label:44} {ms(ours):9.1f} {ms(other):9.1f} {ms(ours) / ms(other):7.2f}"
          f" {cpu_ms(ours) / cpu_ms(other):10.2f}  {target}")
PY
