#!/usr/bin/env bash
# Whole-process walk timings of the Windows build under Wine, the programs run in turn round
# after round (paired_runs.py), warm cache, output to /dev/null: ledgerly-dump.exe
# --subdirs --unsorted, names alone and with --sizes, against win32-walk.exe, the bare
# FindFirstFileExW walk that is the floor of what the file system costs. Given an earlier
# build's ledgerly-dump.exe as BEFORE, that one runs in the same rounds against the same
# floor, so that before and after read side by side; --sequential (no read-ahead) shows what
# reading ahead costs or saves here. Prints one line per pair with the median
# of its per-round ratios; a ratio < 1 means faster.
#
#   bench/wine_walk_bench.sh [BIN_DIR [TREE [BEFORE]]]
#       (defaults: build-win64/bin, /tmp/ledgerly-bench-4level)
#
# A TREE under /tmp/ledgerly-bench* is made by make_tree.py first, as walk_bench.sh does.
# Wine runs in a private prefix: WINEPREFIX, else the wine-prefix of BIN_DIR's build tree
# (made by tools/wine_prefix.sh when it is not there yet).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "${1:-$root/build-win64/bin}" && pwd)
tree=${2:-/tmp/ledgerly-bench-4level}
before=${3:-}
runs=${WALK_RUNS:-20}

case $tree in
  /tmp/ledgerly-bench*-4level) python3 "$root/bench/make_tree.py" "$tree" --levels 4 --fanout 8 ;;
  /tmp/ledgerly-bench*) python3 "$root/bench/make_tree.py" "$tree" ;;
esac
tree=$(cd "$tree" && pwd)
export WINEPREFIX=${WINEPREFIX:-$(dirname "$bin")/wine-prefix}
[ -f "$WINEPREFIX/system.reg" ] || bash "$root/tools/wine_prefix.sh"
. "$root/tools/wine_session.sh"
# One server for the whole run, so that no program pays for starting it.
wineserver -p

win_tree="Z:${tree//\//\\}"
dump="$bin/ledgerly-dump.exe"
walk="$bin/win32-walk.exe"

# Every program must see the same entries before their times mean anything.
entries=$(wine "$walk" "$win_tree" 2>/dev/null | tr -d '\r' | cut -d' ' -f1)
for program in "$dump" ${before:+"$before"}; do
  lines=$(wine "$program" --subdirs --unsorted "$win_tree" 2>/dev/null | tr -d '\r' | wc -l)
  if [ "$lines" != "$entries" ]; then
    echo "wine_walk_bench: $program lists $lines entries, win32-walk finds $entries" >&2
    exit 1
  fi
done
echo "$entries entries in $tree"

commands=(
  --cmd "dump names" "wine $dump --subdirs --unsorted '$win_tree'"
  --cmd "dump sizes" "wine $dump --subdirs --unsorted --sizes '$win_tree'"
  --cmd "dump sequential" "wine $dump --subdirs --unsorted --sequential '$win_tree'"
  --cmd "walk names" "wine $walk '$win_tree'"
  --cmd "walk sizes" "wine $walk --sizes '$win_tree'"
  --pair "dump --subdirs --unsorted / win32-walk (floor)" "dump names" "walk names" "<= 1.05"
  --pair "dump ... --sizes / win32-walk --sizes (floor)" "dump sizes" "walk sizes" "<= 1.08"
  --pair "dump ... --sequential / win32-walk (floor)" "dump sequential" "walk names" "-"
)
if [ -n "$before" ]; then
  commands+=(
    --cmd "before names" "wine $before --subdirs --unsorted '$win_tree'"
    --cmd "before sizes" "wine $before --subdirs --unsorted --sizes '$win_tree'"
    --pair "before: dump --subdirs --unsorted / win32-walk (floor)" "before names" "walk names" "-"
    --pair "before: dump ... --sizes / win32-walk --sizes (floor)" "before sizes" "walk sizes" "-"
    --pair "dump names / before" "dump names" "before names" "-"
    --pair "dump sizes / before" "dump sizes" "before sizes" "-"
  )
fi
python3 "$root/bench/paired_runs.py" --runs "$runs" "${commands[@]}"

echo "--- one run's own breakdown (walk, sort, batches, output):"
wine "$dump" --subdirs --unsorted "$win_tree" 2>&1 >/dev/null | tr -d '\r'
wine "$dump" --subdirs --unsorted --sizes "$win_tree" 2>&1 >/dev/null | tr -d '\r'
