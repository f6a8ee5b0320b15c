#!/usr/bin/env bash
# A listing under a low limit of open files (ulimit -n 16, 32, 64, 128, each in a child
# process) lists every folder: read ahead or not, it gives the same bytes as the sequential
# walk under the same limit, and as the listing with no such limit. A worker that runs out of
# open files hands its folder back to the walk instead of losing it.
#
#   dump_open_file_limit_test.sh LEDGERLY_DUMP
set -uo pipefail
dump=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 40 folders of 40 folders of one file each: 3,240 lines, many folders to read ahead at once.
python3 - "$work/tree" <<'PY'
import os, sys
root = sys.argv[1]
for a in range(40):
    for b in range(40):
        folder = os.path.join(root, f"top {a:02}", f"sub {b:02}")
        os.makedirs(folder)
        open(os.path.join(folder, "file.txt"), "w").close()
PY

listing() {  # LIMIT OPTIONS...: the listing's bytes in a file named after them
  local limit=$1
  shift
  local out="$work/out-$limit-${*// /_}"
  if [[ $limit == none ]]; then
    "$dump" --subdirs --unsorted "$@" "$work/tree" >"$out" 2>/dev/null
  else
    (ulimit -n "$limit" && exec "$dump" --subdirs --unsorted "$@" "$work/tree") >"$out" 2>/dev/null
  fi
  local status=$?
  [[ $status -eq 0 ]] || echo "FAIL: exit code $status under limit $limit with $*" >&2
  echo "$out"
}

fail=0
reference=$(listing none --sequential)
reference_sizes=$(listing none --sequential --sizes)
if [[ $(wc -l <"$reference") -ne 3240 ]]; then
  echo "FAIL: the sequential listing has $(wc -l <"$reference") lines, not 3240"
  fail=1
fi
for limit in 16 32 64 128; do
  sequential=$(listing "$limit" --sequential)
  if ! cmp -s "$sequential" "$reference"; then
    echo "FAIL: limit $limit: the sequential walk lists $(wc -l <"$sequential") of 3240 lines"
    fail=1
  fi
  for options in "" "--read-ahead" "--read-ahead --sizes" "--sizes"; do
    # shellcheck disable=SC2086
    out=$(listing "$limit" $options)
    expected=$reference
    [[ $options == *--sizes* ]] && expected=$reference_sizes
    if ! cmp -s "$out" "$expected"; then
      echo "FAIL: limit $limit, ${options:-default}: $(wc -l <"$out") of 3240 lines"
      fail=1
    fi
  done
done
[[ $fail -eq 0 ]] && echo "PASS: every listing under ulimit -n 16, 32, 64 and 128 is the whole one"
exit "$fail"
