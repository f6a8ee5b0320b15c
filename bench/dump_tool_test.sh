#!/usr/bin/env bash
# ledgerly-dump's command line and output bytes, the same on Linux and, given the .exe, under
# Wine: --sort-lines reads a file whose name is not ASCII (nor in any ANSI code page) and
# writes its lines with LF alone; a listing keeps its lines' CR LF; an empty path is refused
# with a message and exit code 2, never taken for the root.
#
#   dump_tool_test.sh LEDGERLY_DUMP[.exe]
set -uo pipefail
. "$(dirname "$0")/dump_runner.sh" "$1"
fail=0
check() {  # WHAT EXPECTED-FILE ACTUAL-FILE
  if cmp -s "$2" "$3"; then
    echo "PASS: $1"
  else
    echo "FAIL: $1; expected, then got:"
    od -c "$2" | head -20
    od -c "$3" | head -20
    fail=1
  fi
}

printf 'file01\nFile1\nfile9\nfile10\nzz\n\xc3\xa4rger\n' >"$work/expected"
# An ASCII name first, so that the line ends are checked also where the other name fails.
for name in "plain.txt" "σειρά 名前.txt"; do
  file="$work/$name"
  printf 'file10\nfile9\nFile1\nfile01\n\xc3\xa4rger\nzz' >"$file"
  run --sort-lines "$(native "$file")" >"$work/sorted" 2>"$work/err"
  status=$?
  [ "$status" -eq 0 ] || { echo "FAIL: --sort-lines $name: exit code $status: $(cat "$work/err")"; fail=1; }
  check "--sort-lines reads $name and writes its lines with LF" "$work/expected" "$work/sorted"
done

mkdir -p "$work/dir/sub"
printf '12345' >"$work/dir/b.txt"
printf '' >"$work/dir/ä.txt"
printf '' >"$work/dir/sub/a.txt"
run --subdirs --sizes "$(native "$work/dir")" >"$work/listing" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || { echo "FAIL: listing exit code $status: $(cat "$work/err")"; fail=1; }
if [[ $dump == *.exe ]]; then sep='\\'; else sep='/'; fi
printf "b.txt - 5\r\nsub$sep\r\nsub${sep}a.txt - 0\r\n\xc3\xa4.txt - 0\r\n" >"$work/expected"
check "a listing's lines end in CR LF, as the listing makes them" "$work/expected" "$work/listing"

empty_path() {  # ARGS..., the last one empty
  run "$@" >"$work/out" 2>"$work/err"
  local status=$?
  if [ "$status" -ne 2 ] || [ -s "$work/out" ] || ! grep -q 'path is empty' "$work/err"; then
    echo "FAIL: ledgerly-dump $*\"\": exit code $status (expected 2), $(wc -c <"$work/out")" \
      "bytes out, error: $(cat "$work/err")"
    fail=1
  else
    echo "PASS: ledgerly-dump $*\"\" says: $(cat "$work/err")"
  fi
}
empty_path ""
empty_path --sort-lines ""

# --threads takes a number of worker threads from 1 on; anything else is refused like the other
# bad arguments, never read as the sequential walk or as a huge count.
for threads in 0 00 -1 x 2x "" 257 99999999999999999999; do
  run --subdirs --threads "$threads" "$(native "$work/dir")" >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -ne 2 ] || [ -s "$work/out" ] || ! grep -q -- '--threads takes a number' "$work/err"; then
    echo "FAIL: --threads \"$threads\": exit code $status (expected 2), $(wc -c <"$work/out")" \
      "bytes out, error: $(cat "$work/err")"
    fail=1
  else
    echo "PASS: --threads \"$threads\" says: $(cat "$work/err")"
  fi
done
run --subdirs --sizes --threads 1 "$(native "$work/dir")" >"$work/listing" 2>"$work/err"
printf "b.txt - 5\r\nsub$sep\r\nsub${sep}a.txt - 0\r\n\xc3\xa4.txt - 0\r\n" >"$work/expected"
check "--threads 1 lists as the default does" "$work/expected" "$work/listing"
exit "$fail"
