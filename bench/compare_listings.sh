#!/usr/bin/env bash
# The listings of ledgerly-dump left to itself and with every search read ahead (--read-ahead)
# compared byte for byte (cmp) with its sequential walk (--sequential), for all 16 sets of the
# four options, over each TREE. Given the .exe, under Wine in the private prefix WINEPREFIX
# (a TREE is then a Linux path, shown to Windows as Z:). Prints one line per tree and exits 1
# when any listing differs or ends with an error.
#
#   compare_listings.sh LEDGERLY_DUMP[.exe] TREE...
set -uo pipefail
. "$(dirname "$0")/dump_runner.sh" "$1"
shift

fail=0
for tree in "$@"; do
  if [[ ! -d $tree ]]; then
    echo "compare_listings: $tree skipped: not on this machine"
    continue
  fi
  compared=0
  for bits in $(seq 0 15); do
    options=()
    (( bits & 1 )) && options+=(--no-extensions)
    (( bits & 2 )) && options+=(--sizes)
    (( bits & 4 )) && options+=(--subdirs)
    (( bits & 8 )) && options+=(--unsorted)
    run "${options[@]}" --sequential "$(native "$tree")" >"$work/sequential" 2>"$work/err"
    status=$?
    if [[ $status -ne 0 ]]; then
      echo "FAIL: $tree ${options[*]} --sequential: exit code $status: $(tail -3 "$work/err")"
      fail=1
    fi
    for mode in "" --read-ahead; do
      run "${options[@]}" $mode "$(native "$tree")" >"$work/listing" 2>"$work/err"
      status=$?
      if [[ $status -ne 0 ]]; then
        echo "FAIL: $tree ${options[*]} ${mode:-(left to itself)}: exit code $status:" \
          "$(tail -3 "$work/err")"
        fail=1
      elif ! cmp -s "$work/sequential" "$work/listing"; then
        echo "FAIL: $tree ${options[*]} ${mode:-(left to itself)}: differs from --sequential" \
          "($(wc -l <"$work/listing") lines, not $(wc -l <"$work/sequential"); first difference:" \
          "$(cmp "$work/sequential" "$work/listing" 2>&1 | head -1))"
        cp "$work/listing" "${COMPARE_KEEP:-/dev/null}" 2>/dev/null || true
        fail=1
      fi
      compared=$((compared + 1))
    done
  done
  echo "compare_listings: $tree: $compared listings compared with --sequential"
done
exit "$fail"
