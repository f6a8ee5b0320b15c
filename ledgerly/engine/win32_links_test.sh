#!/usr/bin/env bash
# win32_links_test.sh LEDGERLY-DUMP.EXE: links under Wine. Wine makes no link of its own
# (CreateSymbolicLinkW and FSCTL_SET_REPARSE_POINT do nothing there), but it shows the host's
# symbolic links to Windows programs as reparse points; so the links are made on the host and
# the Windows build lists them: each once as a file, never followed (a loop back to the top
# included), a file link with its target's length, a directory link without one.
set -euo pipefail
dump=$1
. "$PROJECT_TOOLS/wine_session.sh"
tree=$work/tree  # the session's scratch folder, removed when it ends

mkdir -p "$tree/dir/deeper"
printf 'twelve bytes' > "$tree/target.txt"
printf 'abc' > "$tree/dir/deeper/inner.txt"
ln -s ../target.txt "$tree/dir/file-link"
ln -s "$tree" "$tree/dir/deeper/loop"
ln -s dir "$tree/dir-link"
ln -s nowhere "$tree/dangling"

listing=$(wine "$dump" --subdirs --sizes "Z:${tree//\//\\}" 2>/dev/null | tr -d '\r')
expected='dir-link
dir\
dir\deeper\
dir\deeper\inner.txt - 3
dir\deeper\loop
dir\file-link - 12
target.txt - 12'
# Wine leaves a dangling link out of a search; Windows would list it without a length.
actual=$(grep -vx 'dangling' <<<"$listing")
if [ "$actual" != "$expected" ]; then
  echo "FAIL: the listing of links differs" >&2
  diff <(echo "$expected") <(echo "$actual") >&2 || true
  exit 1
fi
echo "links listed once each and never followed"
