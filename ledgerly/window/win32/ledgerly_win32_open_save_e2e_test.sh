#!/usr/bin/env bash
# End to end under Wine on a private Xvfb, folders from outside and the listing saved as a
# file: `ledgerly.exe PATH` opens on a folder, on the folder of a file, on a folder whose name
# has spaces and non-ASCII characters, with the drive list on its drive, and lists it at once;
# a drive's root quoted as Explorer's "%V" gives it ("Z:\" arrives as Z:"); a missing path
# starts as without one and says so in lblInfo's tooltip; a folder dropped onto the window by
# an X program (Wine turns its XDND drop into WM_DROPFILES) is listed; File > Save Listing As
# (Ctrl+S) writes exactly what Copy Whole Listing
# copies, CR LF line ends, for a listing of 3 batches; a save over a read-only file leaves it
# as it was, leaves no other file and says why. Screenshots of the File menu and the dialogs.
# (Another process cannot read the window's menu under Wine: the form's own test checks it.)
# Usage: ledgerly_win32_open_save_e2e_test.sh ledgerly.exe win32-probe.exe [LINUX_BIN_DIR]
# (WINEPREFIX, OUT_DIR). LINUX_BIN_DIR holds the Linux build's xdnd-drag and screen-grab;
# without them the drop and the screenshots of open menus are left out.
set -euo pipefail
exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
linux_bin=${3:-}
out_dir=${OUT_DIR:-$PWD/screenshots}
mkdir -p "$out_dir"
. "$(dirname "$0")/../../../tools/wine_session.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
probe() { wine "$probe_exe" "$@"; }
wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1 || true
wine reg delete 'HKCU\Software\Ledgerly' /f >/dev/null 2>&1 || true

# Starts ledgerly.exe (a copy in $work/app) from $work/elsewhere with the argument given, if
# any; sets $app_pid and $window.
start_with() {
  local before
  before=$(xdotool search --onlyvisible --name '^Ledgerly$' 2>/dev/null || true)
  (cd "$work/elsewhere" && exec wine "$work/app/ledgerly.exe" "$@") 2>>"$work/app.log" &
  app_pid=$!
  probe wait Ledgerly 30 || fail "no window: $(tail -5 "$work/app.log")"
  # Wine may leave the X window of a closed one mapped: the new one is the window to use.
  window=""
  for _ in $(seq 50); do
    window=$(xdotool search --onlyvisible --name '^Ledgerly$' | grep -vxF "${before:-none}" | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || fail "no X window of the new ledgerly"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
# Closes the window, and waits until no window of ledgerly is left.
stop_app() {
  probe close Ledgerly >/dev/null 2>&1 || true
  if [ -n "$app_pid" ]; then wait_for_app_end "the program did not close"; fi
  for _ in $(seq 50); do probe wait Ledgerly 0 >/dev/null 2>&1 || return 0; sleep 0.2; done
  fail "a window of ledgerly stays open"
}
copy_listing() {
  xdotool key --clearmodifiers ctrl+a ctrl+c
  sleep 0.2
  probe clipboard >"$1" 2>/dev/null || : >"$1"
}
. "$(dirname "$0")/../wait_for_listing.sh"
expect_lines() { local to=$1; shift; printf '%s\r\n' "$@" >"$to"; }
dump() { probe dump Ledgerly | tr -d '\r'; }
selected_drive() {  # the text of the drive list's selected item
  local listing index
  listing=$(dump)
  index=$(sed -n 's/^drive-selected //p' <<<"$listing")
  sed -n "s/^drive-item $index //p" <<<"$listing"
}
shot() {  # NAME [WIDTH HEIGHT]: the top left of the screen, where the window, its menus and dialogs are
  if [ -x "$linux_bin/screen-grab" ]; then
    "$linux_bin/screen-grab" "$out_dir/$1.png" 0 0 "${2:-640}" "${3:-480}" || true
  fi
}
label_tooltip() {  # what lblInfo's tooltip says, the pointer on the label
  local ox oy lx ly got=""
  read -r ox oy < <(dump | sed -n 's/^client-origin \([0-9-]*\),\([0-9-]*\)$/\1 \2/p')
  read -r lx ly < <(dump | grep '^control id=204 ' | sed -n 's/.* rect=\([0-9-]*\),\([0-9-]*\),.*/\1 \2/p')
  xdotool mousemove $((ox + lx + 10)) $((oy + ly + 8)) sleep 0.2 mousemove_relative 1 0
  for _ in $(seq 20); do
    got=$(probe tooltip Ledgerly | tr -d '\r' | sed -n 's/^text=//p' || true)
    [ -n "$got" ] && break
    sleep 0.2
  done
  xdotool mousemove 600 5
  echo "$got"
}

mkdir -p "$work/elsewhere" "$work/app"
cp "$exe" "$work/app/ledgerly.exe"
expect_lines "$work/expected_own" ledgerly.exe
folder="$work/Été 2024 ✓ notes"
mkdir -p "$folder/sub"
: >"$folder/b b.txt"; : >"$folder/A ünï.txt"; : >"$folder/c10"; : >"$folder/c9"
expect_lines "$work/expected_folder" "A ünï.txt" "b b.txt" c9 c10
wfolder=$(winepath -w "$folder")

# 1. A folder and a file's path; the drive list stands on the folder's drive.
for arg in "$wfolder" "$wfolder\\c10"; do
  start_with "$arg"
  wait_for_listing "$work/expected_folder" "ledgerly.exe '$arg'"
  [ "$(selected_drive)" = '"z:"' ] || fail "ledgerly.exe '$arg': the drive list shows $(selected_drive)"
  stop_app
  echo "ok: ledgerly.exe '$arg' listed $wfolder at once, the drive list on z:"
done

# 2. A missing path: the program's own folder, as without one, and a note in the tooltip.
start_with "$wfolder\\no such"
wait_for_listing "$work/expected_own" "missing path"
note=$(label_tooltip)
[ "$note" = "\"\"$wfolder\\no such\" was not opened: there is no such folder or file.\\nBatch 1 of 1 · 1 line\"" ] ||
  fail "the tooltip says $note"
echo "ok: a missing path starts on the program's own folder; the tooltip says $note"

# 3. A folder dropped by an X program, among other items.
if [ -x "$linux_bin/xdnd-drag" ]; then
  other="$work/other folder"
  mkdir -p "$other"
  : >"$other/x1"; : >"$other/y2"
  expect_lines "$work/expected_other" x1 y2
  eval "$(xdotool getwindowgeometry --shell "$window")"
  drop_x=$((X + WIDTH - 60)) drop_y=$((Y + HEIGHT / 2))
  "$linux_bin/xdnd-drag" 700 500 "$other/x1" "$other" >"$work/drag.out" 2>"$work/drag.log" &
  drag_pid=$!
  timeout 20 xdotool search --sync --onlyvisible --name '^xdnd-drag$' >/dev/null || fail "no drag source"
  sleep 0.5
  xdotool mousemove 740 520 sleep 0.2 mousedown 1
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((740 + (drop_x - 740) * step / 8)) $((520 + (drop_y - 520) * step / 8)) sleep 0.15
  done
  xdotool mousemove_relative 2 2 sleep 0.4 mouseup 1
  for _ in $(seq 50); do kill -0 "$drag_pid" 2>/dev/null || break; sleep 0.1; done
  kill "$drag_pid" 2>/dev/null || true
  wait "$drag_pid" 2>/dev/null || true
  # The drag took Windows' focus away: a click in the text box gives it back.
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  xdotool mousemove "$drop_x" "$drop_y" click 1
  [ "$(cat "$work/drag.out")" = copy ] || fail "the drop of a folder was answered '$(cat "$work/drag.out")': $(tail -3 "$work/drag.log")"
  wait_for_listing "$work/expected_other" "folder dropped"
  echo "ok: a folder dropped from an X program (XDND, WM_DROPFILES) was listed at once"
else
  echo "note: no xdnd-drag in '$linux_bin'; the drop is left out"
fi
stop_app

# 4. Save Listing As: a listing of 3 batches, saved as Copy Whole Listing copies it, CR LF.
long=$work/long
mkdir -p "$long"
long90=$(printf 'n%.0s' $(seq 90))
for i in $(seq 1000 1999); do : >"$long/$i$long90.txt"; done
start_with "$(winepath -w "$long")"
for _ in $(seq 60); do [ "$(label_tooltip)" = '"Batch 1 of 3 · 1,000 lines"' ] && break; sleep 0.3; done
[ "$(label_tooltip)" = '"Batch 1 of 3 · 1,000 lines"' ] || fail "no listing of 3 batches: $(label_tooltip)"
xdotool key --clearmodifiers alt+f
sleep 0.5
shot ledgerly-win32-file-menu
xdotool key Escape Escape
probe set-clipboard stale
xdotool key --clearmodifiers ctrl+shift+c
sleep 0.4
probe clipboard >"$work/whole"
[ "$(grep -c $'\r$' "$work/whole")" = 1000 ] || fail "Copy Whole Listing gave $(wc -l <"$work/whole") lines"
mkdir -p "$work/saved"
saved=$work/saved/long.txt
save_as() {  # WINDOWS-PATH [SCREENSHOT]: Ctrl+S, the path typed into the save dialog
  xdotool key --clearmodifiers ctrl+s
  probe wait 'Save Listing As' 30 || fail "no save dialog"
  sleep 1
  [ -n "${2:-}" ] && shot "$2"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 5 "$1"
  xdotool key Return
}
save_as "$(winepath -w "$saved")" ledgerly-win32-save-dialog
for _ in $(seq 40); do [ -s "$saved" ] && break; sleep 0.25; done
cmp -s "$saved" "$work/whole" || fail "the saved file ($(stat -c %s "$saved") bytes) is not the whole listing ($(stat -c %s "$work/whole") bytes)"
[ "$(ls -A "$work/saved")" = long.txt ] || fail "the save left other files: $(ls -A "$work/saved")"
echo "ok: Save Listing As wrote the 3 batches exactly as Copy Whole Listing copies them, CR LF ($(stat -c %s "$saved") bytes)"

# 5. Over a read-only file: the file is left as it was, nothing else stays, a box says why.
cp "$saved" "$work/before"
chmod a-w "$saved"
windows_before=$(xdotool search --onlyvisible --name '^Ledgerly$' 2>/dev/null || true)
save_as "$(winepath -w "$saved")"
sleep 1
probe wait 'Save Listing As' 1 >/dev/null 2>&1 && xdotool key --clearmodifiers alt+y  # replace it?
box=""
for _ in $(seq 40); do
  box=$(xdotool search --onlyvisible --name '^Ledgerly$' 2>/dev/null | grep -vxF "$windows_before" | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.25
done
[ -n "$box" ] || fail "no message box after a failed save"
sleep 0.5
shot ledgerly-win32-save-failed 1024 768  # the box stands in the middle of the screen
cmp -s "$saved" "$work/before" || fail "a failed save changed the old file"
[ "$(ls -A "$work/saved")" = long.txt ] || fail "a failed save left files: $(ls -A "$work/saved")"
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key Return
for _ in $(seq 40); do xdotool search --onlyvisible --name '^Ledgerly$' | grep -qx "$box" || break; sleep 0.25; done
chmod u+w "$saved"
echo "ok: a save over a read-only file left it as it was, and nothing else, and said so"
stop_app

# 6. Explorer's "%V" of a drive root, quoted as the verb's command quotes it: the command line
# ends in "Z:\"", whose backslash escapes the quote.
probe run "\"$(winepath -w "$work/app/ledgerly.exe")\" \"Z:\\\"" || fail "the probe could not start ledgerly.exe"
app_pid=""
probe wait Ledgerly 30 || fail "no window for \"Z:\\\""
sleep 1
[ "$(dump | sed -n 's/^dir-row 0 //p')" = '"Z:\"' ] && [ "$(dump | sed -n 's/^dir-selected //p')" = 0 ] ||
  fail "ledgerly.exe \"Z:\\\" did not open the root of z:: $(dump | grep '^dir-' | head -4)"
stop_app
echo "ok: ledgerly.exe \"Z:\\\" (a quoted drive root, as Explorer's %V gives it) opened the root of z:"
