#!/usr/bin/env bash
# End to end under Wine on a private Xvfb, as a person uses ledgerly.exe: started from
# elsewhere, it lists its own folder; Ctrl+A then Ctrl+C put exactly that listing, CR LF
# included, on the clipboard wherever the focus is; Tab and Shift+Tab go round the three
# controls, the text box included; the option items relist at once and File > Exit leaves
# their check marks in the registry, which the next start restores; an edited value gives the
# default; the close box and the end of the session save too; a batch of exactly 41,368
# characters shows whole; a click on the label shows the next batch; the keyboard walks every
# batch and copies the whole listing, and the label's tooltip follows; a drive chosen again
# opens on the directory Windows keeps for it; the probe's first-batch figures come through a
# pipe while the program runs on. Screenshots at 96 and 192 DPI.
# Usage: ledgerly_win32_e2e_test.sh ledgerly.exe win32-probe.exe [screen-grab]   (WINEPREFIX, OUT_DIR)
set -euo pipefail
exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
grab=${3:-}
out_dir=${OUT_DIR:-$PWD/screenshots}
mkdir -p "$out_dir"
. "$(dirname "$0")/../../../tools/wine_session.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
probe() { wine "$probe_exe" "$@"; }
# The prefix is shared by the run's tests: start at 96 DPI whatever a stopped test left.
reset_dpi() {
  wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
  wine reg delete 'HKCC\Software\Fonts' /v LogPixels /f >/dev/null 2>&1 || true
}
reset_dpi

# Starts the copy of ledgerly.exe in folder $1 from the working folder $work/elsewhere;
# sets $app_pid and $window (the X window).
start_in() {
  cp "$exe" "$1/ledgerly.exe"
  (cd "$work/elsewhere" && exec wine "$1/ledgerly.exe") 2>>"$work/app.log" &
  app_pid=$!
  probe wait Ledgerly 30 || fail "no window: $(tail -5 "$work/app.log")"
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ledgerly$' | head -n1)
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}

# Ctrl+A, Ctrl+C in the window; the clipboard's text as Windows programs see it goes to $1.
copy_listing() {
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.2
  probe clipboard >"$1" 2>/dev/null || : >"$1"
}

. "$(dirname "$0")/../wait_for_listing.sh"

. "$(dirname "$0")/registry_settings.sh"

# A control's line of the dump, by id (201 drive list, 202 directory list, 203 text box,
# 204 label).
control() { probe dump Ledgerly | tr -d '\r' | grep "^control id=$1 "; }

mkdir -p "$work/elsewhere"
wine reg delete 'HKCU\Software\Ledgerly' /f >/dev/null 2>&1 || true

# 1. Its own folder, listed at start, copied byte for byte from each of the three controls.
app1=$work/app1
mkdir -p "$app1/sub"
: >"$app1/alpha.txt"; : >"$app1/Beta 10.log"; : >"$app1/beta 2.log"; printf 'zzz' >"$app1/zed"
printf 'alpha.txt\r\nbeta 2.log\r\nBeta 10.log\r\nledgerly.exe\r\nzed\r\n' >"$work/expected1"
start_in "$app1"
wait_for_listing "$work/expected1" "own folder"
echo "ok: its own folder listed at start; Ctrl+A Ctrl+C copied it exactly (focus in the drive list)"
probe dump Ledgerly | tr -d '\r' >"$work/dump1"
grep -q '^focus id=201$' "$work/dump1" || fail "the focus does not start in the drive list"
grep -q '^drive-item .*"c:"' "$work/dump1" || fail "no drive item c:: $(grep drive-item "$work/dump1")"
grep -q 'client=339x220 dpi=96' "$work/dump1" || fail "client area is not 5085 x 3300 twips: $(head -1 "$work/dump1")"
for id_place in "202 directory list" "203 text box"; do
  xdotool key --clearmodifiers Tab
  sleep 0.2
  probe dump Ledgerly | tr -d '\r' | grep -q "^focus id=${id_place%% *}\$" || fail "Tab did not reach the ${id_place#* }"
  probe set-clipboard stale
  copy_listing "$work/clip"
  cmp -s "$work/clip" "$work/expected1" || fail "Ctrl+A Ctrl+C with the focus in the ${id_place#* }"
  echo "ok: Tab reached the ${id_place#* }; Ctrl+A Ctrl+C there copied the listing exactly"
done
# Out of the text box again: Tab and Shift+Tab go round the three controls, Ctrl+Tab as Tab.
for key_place in "Tab 201" "shift+Tab 203" "ctrl+Tab 201" "shift+Tab 203"; do
  xdotool key --clearmodifiers "${key_place% *}"
  sleep 0.2
  probe dump Ledgerly | tr -d '\r' | grep -q "^focus id=${key_place#* }\$" ||
    fail "${key_place% *} did not take the focus to control ${key_place#* }: $(probe dump Ledgerly | grep '^focus')"
done
echo "ok: Tab, Shift+Tab and Ctrl+Tab take the focus out of the text box, round the three controls"
# The text box's own context menu: Copy of the whole selection gives the same bytes.
probe set-clipboard stale
read -r ox oy < <(probe dump Ledgerly | tr -d '\r' | sed -n 's/^client-origin \([0-9-]*\),\([0-9-]*\)$/\1 \2/p')
read -r tx ty < <(control 203 | sed -n 's/.* rect=\([0-9-]*\),\([0-9-]*\),.*/\1 \2/p')
xdotool mousemove $((ox + tx + 60)) $((oy + ty + 100)) click 3
sleep 0.4
xdotool key c
sleep 0.3
probe clipboard >"$work/clip" 2>/dev/null || : >"$work/clip"
cmp -s "$work/clip" "$work/expected1" || fail "the text box's context menu Copy gave other bytes: $(od -c "$work/clip" | head -3)"
echo "ok: the text box's own context menu Copy gave the same bytes"
probe shot Ledgerly "$(winepath -w "$out_dir/ledgerly-win32-96dpi.png")"

# 2. Each option item relists at once; Exit keeps the check marks in the registry.
xdotool key --clearmodifiers alt+o s   # Show File Size on
printf 'alpha.txt - 0\r\nbeta 2.log - 0\r\nBeta 10.log - 0\r\nledgerly.exe - %s\r\nzed - 3\r\n' \
  "$(stat -c %s "$exe" | sed ':a;s/\B[0-9]\{3\}\>/,&/;ta')" >"$work/expected_sizes"
wait_for_listing "$work/expected_sizes" "sizes on"
xdotool key --clearmodifiers alt+o e   # Show Extensions off
sed 's/\.[a-z0-9]* - / - /' "$work/expected_sizes" >"$work/expected_bare"
wait_for_listing "$work/expected_bare" "extensions off"
xdotool key --clearmodifiers alt+o d   # Scan Subdirectories on: the empty sub\ gets its line
{ head -n 4 "$work/expected_bare"; printf 'sub\\\r\n'; tail -n 1 "$work/expected_bare"; } >"$work/expected_subdirs"
wait_for_listing "$work/expected_subdirs" "subdirectories on"
xdotool key --clearmodifiers alt+o r   # Sort Output off: the order of the file system
copy_listing "$work/unsorted"
sort "$work/unsorted" | cmp -s - <(sort "$work/expected_subdirs") || fail "Sort Output off changed the lines"
xdotool key --clearmodifiers alt+o r   # and on again
wait_for_listing "$work/expected_subdirs" "sorted again"
xdotool key --clearmodifiers alt+o
sleep 0.4
probe shot Ledgerly "$(winepath -w "$out_dir/ledgerly-win32-options-menu.png")" || true
xdotool key Escape Escape
echo "ok: every option item relisted at once"
xdotool key --clearmodifiers alt+f x
wait_for_app_end "File > Exit did not end the program"
expect_settings "False True True True" "after File > Exit"
echo "ok: File > Exit left the four check marks in the registry"

# 3. A second start restores them; an edited value gives its default; the close box saves.
start_in "$app1"
wait_for_listing "$work/expected_subdirs" "options restored"
echo "ok: a second start restored the options"
probe close Ledgerly
wait_for_app_end "the close box did not end the program"
expect_settings "False True True True" "after the close box"
wine reg add "$settings" /v 'File Size' /t REG_SZ /d maybe /f >/dev/null 2>&1
wine reg add "$settings" /v 'Extensions' /t REG_SZ /d True /f >/dev/null 2>&1
start_in "$app1"
printf 'alpha.txt\r\nbeta 2.log\r\nBeta 10.log\r\nledgerly.exe\r\nsub\\\r\nzed\r\n' >"$work/expected_maybe"
wait_for_listing "$work/expected_maybe" "edited value"
echo "ok: \"maybe\" under File Size gave the default (off)"
xdotool key --clearmodifiers alt+o d   # Sub Dirs off, then the session ends
wait_for_listing "$work/expected1" "subdirectories off"
probe end-session Ledgerly >/dev/null
expect_settings "True False False True" "at the end of the session"
echo "ok: the end of the session saved the options"
kill "$app_pid" 2>/dev/null || true
wineserver -k 2>/dev/null || true
wait "$app_pid" 2>/dev/null || true
app_pid=""

# 4. A batch of exactly 41,368 characters shows whole, in one batch.
app2=$work/app2
mkdir -p "$app2"
for i in $(seq -w 100 512); do : >"$app2/$i$(printf 'n%.0s' $(seq 95))"; done  # 413 lines of 100
: >"$app2/$(printf 'm%.0s' $(seq 52))"                                        # one of 54
start_in "$app2"
{ for i in $(seq -w 100 512); do printf '%s\r\n' "$i$(printf 'n%.0s' $(seq 95))"; done
  printf 'ledgerly.exe\r\n%s\r\n' "$(printf 'm%.0s' $(seq 52))"; } >"$work/expected2"
[ "$(stat -c %s "$work/expected2")" -eq 41368 ] || fail "fixture is not 41,368 characters"
wait_for_listing "$work/expected2" "41,368 characters"
control 203 | grep -q ' length=41368 ' || fail "the text box does not hold 41,368 characters: $(control 203)"
control 204 | grep -q 'text=""' || fail "the label offers a next batch: $(control 204)"
echo "ok: 41,368 characters shown whole in one batch"

# 5. One more line makes two batches; a click on the label shows the second.
: >"$app2/zz-one-more"
probe close Ledgerly
wait_for_app_end "the close box did not end the program"
start_in "$app2"
for _ in $(seq 40); do
  control 204 | grep -q 'More files.  Click here to show next batch.' && break
  sleep 0.25
done
control 204 | grep -q 'More files.  Click here to show next batch.' || fail "no next batch offered: $(control 204)"
copy_listing "$work/batch1"
probe shot Ledgerly "$(winepath -w "$out_dir/ledgerly-win32-more-files.png")"
read -r ox oy < <(probe dump Ledgerly | tr -d '\r' | sed -n 's/^client-origin \([0-9-]*\),\([0-9-]*\)$/\1 \2/p')
read -r lx ly < <(control 204 | sed -n 's/.* rect=\([0-9-]*\),\([0-9-]*\),.*/\1 \2/p')
xdotool mousemove $((ox + lx + 10)) $((oy + ly + 8)) click 1
sleep 0.5
copy_listing "$work/batch2"
cmp -s "$work/batch1" "$work/batch2" && fail "the click did not change the text"
cat "$work/batch1" "$work/batch2" | cmp -s - <(cat "$work/expected2"; printf 'zz-one-more\r\n') ||
  fail "the two batches are not the whole listing in order"
echo "ok: the label click showed the second batch ($(stat -c %s "$work/batch1") + $(stat -c %s "$work/batch2") characters)"
probe close Ledgerly
wait_for_app_end "the close box did not end the program"

# 5b. The keyboard alone walks every batch (Alt+E N, F3) and copies the whole listing (Alt+E W,
# Ctrl+Shift+C): exactly the batches one after another, for 4, 3 and 1 batches. lblInfo's
# tooltip counts the batches.
dot=$(printf '\xc2\xb7')
long90=$(printf 'n%.0s' $(seq 90))
make_long_folder() {  # FOLDER FILES: lines of 100 characters, ledgerly.exe among them
  mkdir -p "$1"
  for i in $(seq -w 1000 $(($2 + 998))); do : >"$1/$i$long90.txt"; done
}
label_point() {  # the screen point just inside lblInfo
  read -r ox oy < <(probe dump Ledgerly | tr -d '\r' | sed -n 's/^client-origin \([0-9-]*\),\([0-9-]*\)$/\1 \2/p')
  read -r lx ly < <(control 204 | sed -n 's/.* rect=\([0-9-]*\),\([0-9-]*\),.*/\1 \2/p')
  echo "$((ox + lx + 10)) $((oy + ly + 8))"
}
# The pointer's shape and the greying of Show Next Batch are checked in the form's own test:
# under Wine another process can read neither the pointer's handle nor the window's menu.
expect_tooltip() {  # TOOLTIP WHEN [SCREENSHOT]
  local at got
  at=$(label_point)
  # shellcheck disable=SC2086
  xdotool mousemove ${at% *} ${at#* }
  sleep 0.2
  # shellcheck disable=SC2086
  xdotool mousemove_relative 1 0
  for _ in $(seq 20); do
    # No tooltip shown yet is no failure: the loop asks again.
    got=$(probe tooltip Ledgerly | tr -d '\r' | sed -n 's/^text=//p' || true)
    [ "$got" = "\"$1\"" ] && break
    sleep 0.2
  done
  [ "$got" = "\"$1\"" ] || fail "$2: the tooltip says $got, expected \"$1\""
  # The tooltip is a window of its own: the screen is pictured while it shows.
  if [ -n "${3:-}" ] && [ -x "$grab" ]; then "$grab" "$out_dir/$3.png" 0 0 480 360 || true; fi
  xdotool mousemove 5 5
}
copy_whole() {  # KEYS FILE
  probe set-clipboard stale
  # shellcheck disable=SC2086
  xdotool key --clearmodifiers $1
  sleep 0.4
  probe clipboard >"$2" 2>/dev/null || : >"$2"
}
check_whole() {  # BATCHES-FILE WHEN
  for keys in "alt+e w" "ctrl+shift+c"; do
    copy_whole "$keys" "$work/whole"
    cmp -s "$work/whole" "$1" || fail "$2: $keys gave $(stat -c %s "$work/whole") bytes, not the batches' $(stat -c %s "$1")"
  done
}
app4=$work/app4
make_long_folder "$app4" 1300
start_in "$app4"
for _ in $(seq 40); do control 204 | grep -q 'More files' && break; sleep 0.25; done
copy_listing "$work/k1"
expect_tooltip "Batch 1 of 4 $dot 1,300 lines" "first batch" ledgerly-win32-info-tooltip
keys=("alt+e n" "F3" "alt+e n")
for step in 2 3 4; do
  # shellcheck disable=SC2086
  xdotool key --clearmodifiers ${keys[$((step - 2))]}
  sleep 0.4
  copy_listing "$work/k$step"
  cmp -s "$work/k$step" "$work/k$((step - 1))" && fail "step $step did not show the next batch"
  expect_tooltip "Batch $step of 4 $dot 1,300 lines" "step $step"
done
xdotool key --clearmodifiers alt+e
sleep 0.4
probe shot Ledgerly "$(winepath -w "$out_dir/ledgerly-win32-edit-menu.png")" || true
xdotool key Escape Escape
xdotool key --clearmodifiers F3
sleep 0.4
copy_listing "$work/k5"
cmp -s "$work/k5" "$work/k4" || fail "F3 after the last batch changed the text"
cat "$work/k1" "$work/k2" "$work/k3" "$work/k4" >"$work/batches4"
check_whole "$work/batches4" "4 batches"
echo "ok: Alt+E N and F3 walked the 4 batches and stopped; Alt+E W and Ctrl+Shift+C copied all 4 exactly"
probe close Ledgerly
wait_for_app_end "the close box did not end the program"

app5=$work/app5
make_long_folder "$app5" 1000
start_in "$app5"
for _ in $(seq 40); do control 204 | grep -q 'More files' && break; sleep 0.25; done
copy_listing "$work/m1"
copy_whole "ctrl+shift+c" "$work/whole3"
copy_listing "$work/again"
cmp -s "$work/again" "$work/m1" || fail "Copy Whole Listing changed the batch shown"
for step in 2 3; do
  at=$(label_point)
  # shellcheck disable=SC2086
  xdotool mousemove ${at% *} ${at#* } click 1
  sleep 0.4
  copy_listing "$work/m$step"
done
cat "$work/m1" "$work/m2" "$work/m3" >"$work/batches3"
cmp -s "$work/whole3" "$work/batches3" || fail "3 batches: the whole listing is not the clicked batches"
check_whole "$work/batches3" "3 batches, the last shown"
echo "ok: 3 batches: Copy Whole Listing equals the rounds of click + Ctrl+A + Ctrl+C"
probe close Ledgerly
wait_for_app_end "the close box did not end the program"

start_in "$app1"
wait_for_listing "$work/expected1" "single batch"
expect_tooltip "Batch 1 of 1 $dot 5 lines" "single batch"
check_whole "$work/expected1" "single batch"
echo "ok: a single batch: Copy Whole Listing gives it exactly; no hand"
probe close Ledgerly
wait_for_app_end "the close box did not end the program"

# 6. A drive chosen again opens on the directory Windows keeps for it: on the drive of the
# working folder that is the working folder, not the folder the list last showed there.
: >"$work/elsewhere/here.txt"
printf 'here.txt\r\n' >"$work/expected_here"
start_in "$app1"
wait_for_listing "$work/expected1" "before the drive change"
xdotool key --clearmodifiers c   # the drive list has the focus: c:, then z: again
sleep 0.3
xdotool key --clearmodifiers z
wait_for_listing "$work/expected_here" "z: chosen again"
echo "ok: z: chosen again opened on the working folder, the current directory Windows keeps"
probe close Ledgerly
wait_for_app_end "the close box did not end the program"

# 7. The probe's first-batch mode hands its figures back as soon as the first batch shows: the
# program it starts holds none of its output, so a script reading them through a pipe does not
# wait for the program's end (the figure script reads them so).
app3=$work/app3
mkdir -p "$app3"
: >"$app3/one.txt"
cp "$exe" "$app3/ledgerly.exe"
wine "$probe_exe" first-batch "$(winepath -w "$app3/ledgerly.exe")" "$(winepath -w "$app3")" |
  cat >"$work/first-batch" &
reader=$!
for _ in $(seq 120); do kill -0 "$reader" 2>/dev/null || break; sleep 0.25; done
if kill -0 "$reader" 2>/dev/null; then
  probe close Ledgerly
  wait "$reader" || true
  fail "the pipe from the probe stayed open while ledgerly ran"
fi
grep -q 'first_batch_ms=' "$work/first-batch" || fail "no figures from the probe: $(cat "$work/first-batch")"
probe wait Ledgerly 1 || fail "ledgerly did not keep running after the probe's figures"
probe close Ledgerly
for _ in $(seq 40); do probe wait Ledgerly 0 || break; sleep 0.25; done
echo "ok: the probe's figures came through a pipe while ledgerly still ran"

# 8. At 192 DPI the window keeps its size in twips, with crisp text. The prefix is shared
# with the tests after this one: 96 DPI comes back however this ends.
trap 'status=$?; reset_dpi; (exit $status); wine_session_cleanup' EXIT
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
wine reg add 'HKCC\Software\Fonts' /v LogPixels /t REG_DWORD /d 192 /f >/dev/null 2>&1
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
start_in "$app1"
wait_for_listing "$work/expected1" "at 192 DPI"
probe dump Ledgerly | tr -d '\r' >"$work/dump192"
grep -q 'client=678x440 dpi=192' "$work/dump192" || fail "at 192 DPI: $(head -1 "$work/dump192")"
probe shot Ledgerly "$(winepath -w "$out_dir/ledgerly-win32-192dpi.png")"
echo "ok: at 192 DPI the client area is 678 x 440 pixels (5085 x 3300 twips)"
probe close Ledgerly
wait_for_app_end "the close box did not end the program"
echo "screenshots in $out_dir"
