#!/usr/bin/env bash
# End to end under a private Xvfb, folders from outside and the listing saved as a file:
# `ledgerly PATH` opens on a folder, on the folder of a file, on a folder whose name has spaces
# and non-ASCII characters, and lists it at once; a missing path starts as without one and says
# so in lblInfo's tooltip; a folder dropped onto the window by another program (XDND) is
# listed, a file's drop opens its folder, and a drag of text or of a missing path is refused;
# File > Save Listing As (Ctrl+S) writes exactly what Copy Whole Listing copies, with LF line
# ends, for a listing of 3 batches; a save that fails leaves the old file as it was and says
# why. Screenshots of the File menu, the save dialog and the failure's message box.
# Usage: ledgerly_open_save_e2e_test.sh ledgerly xdnd-drag [screen-grab]   (OUT_DIR)
set -euo pipefail
binary=$(readlink -f "$1")
drag_tool=$(readlink -f "$2")
grab=${3:-}
out_dir=${OUT_DIR:-$PWD/screenshots}
mkdir -p "$out_dir"

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../../../tools/private_x_session.sh"
# lblInfo's tooltip, which the screen cannot tell, goes to the program's log.
export QT_LOGGING_RULES="ledgerly.status.info=true"

# Starts ledgerly from $work/elsewhere with the arguments given; sets $app_pid and $window.
start_with() {
  (cd "$work/elsewhere" && exec "$work/app/ledgerly" "$@") 2>"$work/app.log" &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ledgerly$' | head -n1) ||
    fail "no window: $(cat "$work/app.log")"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}
copy_listing() {
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.2
  xclip -o -selection clipboard >"$1" 2>/dev/null || : >"$1"
}
source "$(dirname "$0")/../wait_for_listing.sh"
# Lines of the names given, each ending in CR LF, into file $1.
expect_lines() { local to=$1; shift; printf '%s\r\n' "$@" >"$to"; }
shot() {  # NAME: the top left of the screen, where the window and its menus and dialogs are
  [ -x "$grab" ] && "$grab" "$out_dir/$1.png" 0 0 640 480 || true
}

mkdir -p "$work/elsewhere" "$work/app"
cp "$binary" "$work/app/ledgerly"
folder="$work/Été 2024 ✓ notes"
mkdir -p "$folder/sub"
: >"$folder/b b.txt"; : >"$folder/A ünï.txt"; : >"$folder/c10"; : >"$folder/c9"
expect_lines "$work/expected_folder" "A ünï.txt" "b b.txt" c9 c10

# 1. A folder, given relative to the working folder and absolute, and a file's path.
for arg in "$folder" "../Été 2024 ✓ notes" "$folder/c10"; do
  start_with "$arg"
  wait_for_listing "$work/expected_folder" "ledgerly '$arg'"
  ! grep -q 'was not opened' "$work/app.log" || fail "ledgerly '$arg' says: $(grep 'not opened' "$work/app.log")"
  stop_app
  echo "ok: ledgerly '$arg' listed $folder at once"
done

# 2. A missing path: the program's own folder, as without one, and a note in the tooltip.
start_with "$work/no such folder"
expect_lines "$work/expected_own" ledgerly
wait_for_listing "$work/expected_own" "missing path"
for _ in $(seq 20); do grep -q 'tooltip="\\"' "$work/app.log" && grep -q 'Batch 1 of 1' "$work/app.log" && break; sleep 0.2; done
grep -qF "tooltip=\"\"$work/no such folder\" was not opened: there is no such folder or file." "$work/app.log" ||
  fail "no note of the missing path in the tooltip: $(grep tooltip "$work/app.log")"
grep -qF 'was not opened: there is no such folder or file.
Batch 1 of 1' "$work/app.log" || fail "the note does not stand over the listing's status: $(grep -A1 tooltip "$work/app.log")"
echo "ok: a missing path starts on the program's own folder and the tooltip says why"

# 3. Drops from another program: a folder, then a file (its folder), with other items; text and
# a missing path are refused.
eval "$(xdotool getwindowgeometry --shell "$window")"
drop_x=$((X + WIDTH - 60)) drop_y=$((Y + HEIGHT / 2))
drag() {  # ITEM...: drags them from xdnd-drag onto the window; what the window did goes to $said
  "$drag_tool" 700 500 "$@" >"$work/drag.out" 2>"$work/drag.log" &
  local drag_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name '^xdnd-drag$' >/dev/null || fail "no drag source"
  sleep 0.5
  xdotool mousemove 740 520 sleep 0.2 mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((740 + (drop_x - 740) * step / 8)) $((520 + (drop_y - 520) * step / 8)) sleep 0.1
  done
  xdotool mousemove_relative 2 2 sleep 0.3 mouseup 1
  for _ in $(seq 50); do kill -0 "$drag_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$drag_pid" 2>/dev/null || true
  wait "$drag_pid" 2>/dev/null || true
  said=$(cat "$work/drag.out")
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
other="$work/other folder"
mkdir -p "$other"
: >"$other/x1"; : >"$other/y2"
expect_lines "$work/expected_other" x1 y2
drag "$work/no such" "$other/x1" "$other" "$folder"
[ "$said" = copy ] || fail "the drop of a folder was answered '$said': $(cat "$work/drag.log")"
wait_for_listing "$work/expected_other" "folder dropped"
echo "ok: a dropped folder (the first folder among the items) was listed at once"
drag "$folder/c9"
[ "$said" = copy ] || fail "the drop of a file was answered '$said'"
wait_for_listing "$work/expected_folder" "file dropped"
echo "ok: a dropped file opened its folder"
for items in "text:some words" "$work/no such"; do
  drag "$items"
  [ "$said" = ignore ] || fail "a drag of '$items' was taken: '$said'"
done
copy_listing "$work/clip"
cmp -s "$work/clip" "$work/expected_folder" || fail "a refused drop changed the listing"
echo "ok: a drag of text or of a missing path is refused, and changes nothing"
stop_app

# 4. Save Listing As: a listing of 3 batches, saved as Copy Whole Listing copies it, LF ends.
long=$work/long
mkdir -p "$long"
long90=$(printf 'n%.0s' $(seq 90))
for i in $(seq 1000 1999); do : >"$long/$i$long90.txt"; done
start_with "$long"
for _ in $(seq 40); do grep -q 'Batch 1 of 3' "$work/app.log" && break; sleep 0.25; done
grep -q 'Batch 1 of 3 · 1,000 lines' "$work/app.log" || fail "no listing of 3 batches: $(grep tooltip "$work/app.log" | tail -2)"
xdotool key --clearmodifiers alt+f
sleep 0.5
shot ledgerly-file-menu
xdotool key Escape Escape
printf 'stale' | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+shift+c
sleep 0.4
xclip -o -selection clipboard >"$work/whole"
[ "$(grep -c $'\r$' "$work/whole")" = 1000 ] || fail "Copy Whole Listing gave $(wc -l <"$work/whole") lines"
perl -pe 's/\r\n/\n/g' "$work/whole" >"$work/whole_lf"
saved=$work/saved/long.txt
mkdir -p "$work/saved"
save_as() {  # PATH: Ctrl+S, the path typed into the save dialog
  xdotool key --clearmodifiers ctrl+s
  timeout 20 xdotool search --sync --onlyvisible --name '^Save Listing As$' >/dev/null || fail "no save dialog"
  sleep 0.8
  [ -n "${2:-}" ] && shot "$2"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$1"
  xdotool key Return
}
save_as "$saved" ledgerly-save-dialog
for _ in $(seq 40); do [ -s "$saved" ] && break; sleep 0.25; done
cmp -s "$saved" "$work/whole_lf" || fail "the saved file ($(stat -c %s "$saved") bytes) is not the whole listing with LF ends ($(stat -c %s "$work/whole_lf") bytes)"
[ "$(ls -A "$work/saved")" = long.txt ] || fail "the save left other files: $(ls -A "$work/saved")"
echo "ok: Save Listing As wrote the 3 batches exactly as Copy Whole Listing copies them, LF line ends ($(stat -c %s "$saved") bytes)"
stop_app

# 5. A save that fails part of the way (a limit on file sizes, EFBIG, as a full disk would do)
# leaves the old file as it was, leaves nothing else, and says why.
cp "$saved" "$work/before"
(ulimit -f 8; cd "$work/elsewhere" && exec "$work/app/ledgerly" "$long") 2>"$work/app.log" &
app_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ledgerly$' | head -n1) || fail "no window"
xdotool windowfocus --sync "$window" 2>/dev/null || true
for _ in $(seq 40); do grep -q 'Batch 1 of 3' "$work/app.log" && break; sleep 0.25; done
save_as "$saved"
# The dialog asks before it replaces a file.
sleep 0.8
xdotool key --clearmodifiers alt+y
box=""
for _ in $(seq 40); do
  box=$(xdotool search --onlyvisible --name '^Ledgerly$' 2>/dev/null | grep -vx "$window" | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.25
done
[ -n "$box" ] || fail "no message box after a failed save"
sleep 0.5
shot ledgerly-save-failed
cmp -s "$saved" "$work/before" || fail "a failed save changed the old file"
[ "$(ls -A "$work/saved")" = long.txt ] || fail "a failed save left files: $(ls -A "$work/saved")"
xdotool key Return
sleep 0.3
kill -0 "$app_pid" || fail "the program ended after a failed save"
echo "ok: a save that failed midway left the old file as it was, and nothing else, and said so"
