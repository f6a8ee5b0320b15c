#!/usr/bin/env bash
# ledgerly-dump --sort-lines on more lines than it may hold in memory: one line on standard
# error and exit code 1, never an abort. The memory is capped with ulimit -v, far below what
# the lines' text needs, so the test needs no large input.
#
#   dump_out_of_memory_test.sh LEDGERLY_DUMP
set -uo pipefail
dump=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 96 MB of 48-byte lines: about 96 MB of the listing's text too, one byte a character.
python3 -c '
import sys
line = b"home/dir12/sub3/2019-04 Garden/Photo0042.JPG %02d\n"
with open(sys.argv[1], "wb") as f:
    for k in range(2000):
        f.write(b"".join(line % (n % 100) for n in range(1000)))
' "$work/lines.txt"

(ulimit -v 65536; exec "$dump" --sort-lines "$work/lines.txt") >/dev/null 2>"$work/err.txt"
status=$?
fail=0
if [ "$status" -ne 1 ]; then
  echo "FAIL: exit code $status, expected 1"
  fail=1
fi
if [ "$(wc -l <"$work/err.txt")" -ne 1 ] || ! grep -q 'not enough memory' "$work/err.txt"; then
  echo "FAIL: standard error should be one line saying there is not enough memory; it was:"
  fail=1
fi
cat "$work/err.txt"
[ "$fail" -eq 0 ] && echo "PASS: ledgerly-dump says it ran out of memory and exits with 1"
exit "$fail"
