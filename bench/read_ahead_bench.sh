#!/usr/bin/env bash
# What the read-ahead costs or saves: ledgerly-dump as it runs by default against the same
# build with no read-ahead (--sequential), in turn round after round (paired_runs.py), warm
# cache, over each TREE; wall and processor time. BEFORE=another/ledgerly-dump adds a second
# build to the same rounds, with its own --sequential, after checking that both list the same
# bytes.
#
#   bench/read_ahead_bench.sh [BIN_DIR [TREE...]]
#       (defaults: build-bench/bin; /usr /usr/lib /usr/include /usr/share and the 4-level and
#        small-folder trees of make_tree.py)
#
# A tree that is not there is skipped with a line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$root/build-bench/bin}
shift || true
trees=("$@")
[[ ${#trees[@]} -gt 0 ]] ||
  trees=(/usr /usr/lib /usr/include /usr/share /tmp/ledgerly-bench-4level /tmp/ledgerly-bench-small)
runs=${WALK_RUNS:-15}
dump="$bin/ledgerly-dump"
before=${BEFORE:-}

for tree in "${trees[@]}"; do
  case $tree in
    /tmp/ledgerly-bench*-4level) python3 "$root/bench/make_tree.py" "$tree" --levels 4 --fanout 8 ;;
    /tmp/ledgerly-bench*-small) python3 "$root/bench/make_tree.py" "$tree" --small-folders --dirs 20000 ;;
  esac
  if [[ ! -d $tree ]]; then
    echo "read_ahead_bench: $tree skipped: not on this machine"
    continue
  fi
  echo "=== $tree: $(find "$tree" -type d 2>/dev/null | wc -l) folders, $(find "$tree" 2>/dev/null | wc -l) entries"
  commands=(--cmd "dump" "$dump --subdirs --unsorted $tree"
            --cmd "dump --sequential" "$dump --subdirs --unsorted --sequential $tree")
  pairs=(--pair "dump / its --sequential" "dump" "dump --sequential" "<= 1.00")
  if [[ -n $before ]]; then
    if ! cmp -s <("$dump" --subdirs --unsorted "$tree" 2>/dev/null) \
                <("$before" --subdirs --unsorted "$tree" 2>/dev/null); then
      echo "read_ahead_bench: $dump and $before list $tree differently" >&2
      exit 1
    fi
    commands+=(--cmd "before" "$before --subdirs --unsorted $tree"
               --cmd "before --sequential" "$before --subdirs --unsorted --sequential $tree")
    pairs+=(--pair "before / its --sequential" "before" "before --sequential" "-"
            --pair "dump / before" "dump" "before" "-")
  fi
  python3 "$root/bench/paired_runs.py" --runs "$runs" "${commands[@]}" "${pairs[@]}"
done
