#!/usr/bin/env bash
# End to end under a private Xvfb: ledgerly started with no arguments from a folder of
# known files lists that folder; Ctrl+A and Ctrl+C put exactly the listing (CR LF
# included) on the X clipboard; a click on the label shows the second batch of a long
# listing; Exit leaves the four options in the settings file; a folder whose name is not
# UTF-8 is listed, whether started inside it or chosen in the directory list. Saves screenshots.
# Usage: ledgerly_e2e_test.sh PATH/TO/ledgerly   (OUT_DIR: where the screenshot goes)
set -euo pipefail
binary=$(readlink -f "$1")
bin_dir=$(dirname "$binary")
out_dir=${OUT_DIR:-$PWD/screenshots}
mkdir -p "$out_dir"

fail() { echo "FAIL: $*" >&2; exit 1; }

# A private X server on the first free display, with a HOME of its own.
source "$(dirname "$0")/../../../tools/private_x_session.sh"

# Starts the copy of ledgerly in folder $1 and sets $app_pid and $window.
start_in() {
  cp "$binary" "$1/ledgerly"
  (cd "$1" && exec ./ledgerly) 2>"$work/app.log" &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ledgerly$' | head -n1) ||
    fail "no window: $(cat "$work/app.log")"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# Ctrl+A, Ctrl+C in the window; the clipboard's bytes go to file $1.
copy_listing() {
  xdotool windowfocus "$window" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.3
  xclip -o -selection clipboard >"$1" 2>/dev/null || : >"$1"
}

source "$(dirname "$0")/../wait_for_listing.sh"

# 1. Its own folder, listed at start, copied byte for byte.
app1=$work/app1
mkdir -p "$app1/sub"
: >"$app1/alpha.txt"
: >"$app1/Beta 10.log"
: >"$app1/beta 2.log"
: >"$app1/zed"
printf 'alpha.txt\r\nbeta 2.log\r\nBeta 10.log\r\nledgerly\r\nzed\r\n' >"$work/expected1"
start_in "$app1"
wait_for_listing "$work/expected1"
echo "ok: own folder listed, Ctrl+A Ctrl+C copied it exactly (focus in the drive list)"
# The same with the focus in the directory list, then in the text box.
for place in "directory list" "text box"; do
  xdotool key --clearmodifiers Tab
  printf 'stale' | xclip -selection clipboard
  copy_listing "$work/clip"
  cmp -s "$work/clip" "$work/expected1" || fail "Ctrl+A Ctrl+C with the focus in the $place"
  echo "ok: Ctrl+A Ctrl+C with the focus in the $place"
done

if [ -x "$bin_dir/screen-grab" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  "$bin_dir/screen-grab" "$out_dir/ledgerly-window.png" "$X" "$Y" "$WIDTH" "$HEIGHT"
  "$bin_dir/screen-grab" "$out_dir/ledgerly-window-x2.png" "$X" "$Y" "$WIDTH" "$HEIGHT" --scale 2
  echo "ok: screenshot in $out_dir/ledgerly-window.png"
else
  echo "note: no screen-grab beside $binary, no screenshot taken"
fi

# 2. Exit through the menu's access keys writes the four options.
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key x
wait_for_app_end "File > Exit did not end the program"
conf=$XDG_CONFIG_HOME/Ledgerly/Ledgerly.conf
[ -f "$conf" ] || fail "no settings file at $conf"
for key in 'Extensions=True' 'File%20Size=False' 'Sub%20Dirs=False' 'Sorted=True'; do
  grep -qx "$key" "$conf" || fail "settings file lacks $key: $(cat "$conf")"
done
echo "ok: the settings file holds the four options"

# 3. A listing of two batches: the label shows the second.
app2=$work/app2
mkdir -p "$app2"
long=$(printf 'n%.0s' $(seq 90))
for i in $(seq -w 0 699); do : >"$app2/$i$long.txt"; done
{ for i in $(seq -w 0 699); do printf '%s\r\n' "$i$long.txt"; done; printf 'ledgerly\r\n'; } |
  LC_ALL=C sort >"$work/all2"
start_in "$app2"
for _ in $(seq 40); do
  copy_listing "$work/batch1"
  [ -s "$work/batch1" ] && break
  sleep 0.2
done
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ -x "$bin_dir/screen-grab" ]; then
  "$bin_dir/screen-grab" "$out_dir/ledgerly-more-files-x2.png" "$X" "$Y" "$WIDTH" "$HEIGHT" --scale 2
fi
xdotool mousemove --window "$window" 20 $((HEIGHT - 6)) click 1
# A loaded machine may take a while to show the next batch: wait for it, within limits.
for _ in $(seq 40); do
  copy_listing "$work/batch2"
  [ -s "$work/batch2" ] && ! cmp -s "$work/batch1" "$work/batch2" && break
  sleep 0.2
done
size1=$(stat -c %s "$work/batch1")
[ "$size1" -lt 41369 ] || fail "first batch holds $size1 bytes"
[ -s "$work/batch2" ] || fail "no second batch after the click"
cmp -s "$work/batch1" "$work/batch2" && fail "the click did not change the text"
cat "$work/batch1" "$work/batch2" | LC_ALL=C sort >"$work/both"
cmp -s "$work/both" "$work/all2" || fail "the two batches are not the whole listing, each line once"
echo "ok: the label click showed the second batch ($size1 + $(stat -c %s "$work/batch2") bytes)"

# 4. A folder named with the byte 0xFF, which no UTF-8 text holds: started inside it, ledgerly
# lists it; started in its parent, the keyboard chooses it in the directory list (shown as
# "bad" and U+FFFD) and it is listed.
stop_app() {
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
}
stop_app
app3=$work/app3
bad=$app3/bad$'\xff'
mkdir -p "$bad"
: >"$bad/inside.txt"
printf 'inside.txt\r\nledgerly\r\n' >"$work/expected4"
start_in "$bad"
wait_for_listing "$work/expected4"
echo "ok: started inside a folder named with the byte 0xFF, that folder was listed"
stop_app
rm "$bad/ledgerly"
printf 'ledgerly\r\n' >"$work/expected5"
start_in "$app3"
wait_for_listing "$work/expected5"
# The folder's subfolders are read beside the window: Down goes into them once they are there.
xdotool key --clearmodifiers Tab Right
sleep 0.5
xdotool key --clearmodifiers Down
printf 'inside.txt\r\n' >"$work/expected6"
wait_for_listing "$work/expected6"
echo "ok: the folder named with the byte 0xFF was chosen with the keyboard and listed"
if [ -x "$bin_dir/screen-grab" ]; then
  eval "$(xdotool getwindowgeometry --shell "$window")"
  "$bin_dir/screen-grab" "$out_dir/ledgerly-undecodable-folder-x2.png" "$X" "$Y" "$WIDTH" "$HEIGHT" \
    --scale 2
fi

# 5. The keyboard alone walks every batch (Edit > Show Next Batch by its access keys, and F3)
# and copies the whole listing (Edit > Copy Whole Listing, and Ctrl+Shift+C); lblInfo's
# tooltip and pointer follow, as the program logs them under ledgerly.status.
stop_app
export QT_LOGGING_RULES="ledgerly.status.info=true"
# The status the program logged last: tooltip="..." pointer=...
last_status() { grep '^ledgerly.status: ' "$work/app.log" | tail -n1 | sed 's/^ledgerly.status: //'; }
expect_status() {  # EXPECTED WHEN
  for _ in $(seq 20); do [ "$(last_status)" = "$1" ] && return 0; sleep 0.1; done
  fail "$2: the status is '$(last_status)', expected '$1'"
}
# Folder $1 of $2 files of 100 characters a line (CR LF included), ledgerly among them.
make_long_folder() {
  mkdir -p "$1"
  for i in $(seq -w 1000 $(($2 + 998))); do : >"$1/$i$long.txt"; done
}
dot=$(printf '\xc2\xb7')
app4=$work/app4
make_long_folder "$app4" 1300
start_in "$app4"
expect_status "tooltip=\"Batch 1 of 4 $dot 1,300 lines\" pointer=hand" "first batch"
copy_listing "$work/k1"
keys=("alt+e n" "F3" "alt+e n")
for step in 2 3 4; do
  # shellcheck disable=SC2086
  xdotool key --clearmodifiers ${keys[$((step - 2))]}
  pointer=hand; [ "$step" -lt 4 ] || pointer=arrow
  expect_status "tooltip=\"Batch $step of 4 $dot 1,300 lines\" pointer=$pointer" "after step $step"
  copy_listing "$work/k$step"
  cmp -s "$work/k$step" "$work/k$((step - 1))" && fail "step $step did not show the next batch"
  # The menu, open on its new items, and the tooltip over the label, while a next batch exists.
  if [ "$step" -eq 2 ] && [ -x "$bin_dir/screen-grab" ]; then
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool key --clearmodifiers alt+e
    sleep 0.5
    "$bin_dir/screen-grab" "$out_dir/ledgerly-edit-menu-x2.png" "$X" "$Y" "$WIDTH" "$HEIGHT" --scale 2
    xdotool key Escape Escape
    sleep 0.2
    xdotool mousemove --window "$window" 15 $((HEIGHT - 12)) mousemove_relative 3 1
    sleep 1.5
    # The tooltip opens below the pointer, under the window's bottom edge.
    "$bin_dir/screen-grab" "$out_dir/ledgerly-info-tooltip-x2.png" "$X" "$Y" "$WIDTH" $((HEIGHT + 60)) --scale 2
    xdotool mousemove 600 700
  fi
done
lines_before=$(grep -c '^ledgerly.status: ' "$work/app.log")
xdotool key --clearmodifiers F3
sleep 0.3
xdotool key --clearmodifiers alt+e n Escape Escape
sleep 0.3
copy_listing "$work/k5"
cmp -s "$work/k5" "$work/k4" || fail "F3 after the last batch changed the text"
[ "$(grep -c '^ledgerly.status: ' "$work/app.log")" -eq "$lines_before" ] ||
  fail "F3 after the last batch changed the status"
cat "$work/k1" "$work/k2" "$work/k3" "$work/k4" >"$work/batches4"
[ "$(tr -cd '\n' <"$work/batches4" | wc -c)" -eq 1300 ] || fail "the four batches are not 1,300 lines"
echo "ok: Alt+E N and F3 walked the 4 batches and stopped after the last; tooltip and pointer followed"

# Copy Whole Listing gives the bytes of the batches one after another, from the menu and its
# shortcut, whichever batch is shown; for 4, 3 and 1 batches.
copy_whole() {  # KEYS FILE
  printf 'stale' | xclip -selection clipboard
  # shellcheck disable=SC2086
  xdotool key --clearmodifiers $1
  for _ in $(seq 20); do
    sleep 0.2
    xclip -o -selection clipboard >"$2" 2>/dev/null || : >"$2"
    [ "$(head -c 5 "$2")" = stale ] || break
  done
}
check_whole() {  # BATCHES-FILE WHEN
  for keys in "alt+e w" "ctrl+shift+c"; do
    copy_whole "$keys" "$work/whole"
    cmp -s "$work/whole" "$1" || fail "$2: $keys gave $(stat -c %s "$work/whole") bytes, not the batches' $(stat -c %s "$1")"
  done
}
check_whole "$work/batches4" "4 batches"
echo "ok: Alt+E W and Ctrl+Shift+C copied the 4 batches exactly ($(stat -c %s "$work/batches4") bytes)"

stop_app
app5=$work/app5
make_long_folder "$app5" 1000
start_in "$app5"
expect_status "tooltip=\"Batch 1 of 3 $dot 1,000 lines\" pointer=hand" "3 batches"
copy_listing "$work/m1"
# The whole listing first, with the first batch shown; then click + Ctrl+A + Ctrl+C rounds.
copy_whole "ctrl+shift+c" "$work/whole3"
copy_listing "$work/again"
cmp -s "$work/again" "$work/m1" || fail "Copy Whole Listing changed the batch shown"
for step in 2 3; do
  xdotool mousemove --window "$window" 20 $((HEIGHT - 6)) click 1
  expect_status "tooltip=\"Batch $step of 3 $dot 1,000 lines\" pointer=$([ $step -lt 3 ] && echo hand || echo arrow)" "click $step"
  copy_listing "$work/m$step"
done
cat "$work/m1" "$work/m2" "$work/m3" >"$work/batches3"
cmp -s "$work/whole3" "$work/batches3" || fail "3 batches: the whole listing is not the clicked batches"
check_whole "$work/batches3" "3 batches, the last shown"
echo "ok: 3 batches: Copy Whole Listing equals the rounds of click + Ctrl+A + Ctrl+C"

stop_app
start_in "$app1"
wait_for_listing "$work/expected1" "single batch"
expect_status "tooltip=\"Batch 1 of 1 $dot 5 lines\" pointer=arrow" "single batch"
check_whole "$work/expected1" "single batch"
echo "ok: a single batch: Copy Whole Listing gives it exactly; no hand, Show Next Batch greyed"
unset QT_LOGGING_RULES
