#!/usr/bin/env bash
# ledgerly.exe under Wine over a share whose every directory request waits (latency-fs through
# FUSE, seen as a folder of Z:): while a long listing runs the window answers the system within
# 100 ms and draws its progress; Esc stops it, and the lines listed so far are a listing of
# their own, copied whole; the close box and the end of the session during a listing, also one
# that waits on a folder that hangs, take the window away within a second of what they take with
# no listing running, with the options saved.
# Saves screenshots of the progress and of the stopped listing.
# Usage: ledgerly_win32_long_listing_test.sh ledgerly.exe win32-probe.exe latency-fs
#        (WINEPREFIX, OUT_DIR); ends with 77 (skipped) without latency-fs or FUSE.
set -euo pipefail
exe=$(readlink -f "$1")
probe_exe=$(readlink -f "$2")
latency_fs=${3:-}
if [ ! -x "$latency_fs" ]; then
  echo "skip: no latency-fs from the Linux build ($latency_fs)"
  exit 77
fi
out_dir=${OUT_DIR:-$PWD/screenshots}
mkdir -p "$out_dir"
. "$(dirname "$0")/../../../tools/wine_session.sh"
. "$(dirname "$0")/../late_share.sh"
wine_session_before_exit() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  unmount_share
}

fail() { echo "FAIL: $*" >&2; exit 1; }
probe() { wine "$probe_exe" "$@"; }
. "$(dirname "$0")/registry_settings.sh"
control() { probe dump Ledgerly | tr -d '\r' | grep "^control id=$1 "; }
# working: lblInfo says "Working..." (asked a few times: one start of the probe can fail).
working() {
  local line
  for _ in 1 2 3; do
    line=$(control 204) && { [[ $line == *'text="Working..."'* ]]; return; }
    sleep 0.2
  done
  fail "the probe cannot read the window"
}

start_in_share() {
  (cd "$work" && exec wine "$share/ledgerly.exe") 2>>"$work/app.log" &
  app_pid=$!
  probe wait Ledgerly 30 || fail "no window: $(tail -5 "$work/app.log")"
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ledgerly$' | head -n1)
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
set_options() {  # EXTENSIONS: the other three are File Size off, Sub Dirs on, Sort on
  wine reg add "$settings" /v Extensions /t REG_SZ /d "$1" /f >/dev/null 2>&1
  wine reg add "$settings" /v 'File Size' /t REG_SZ /d False /f >/dev/null 2>&1
  wine reg add "$settings" /v 'Sub Dirs' /t REG_SZ /d True /f >/dev/null 2>&1
  wine reg add "$settings" /v Sorted /t REG_SZ /d True /f >/dev/null 2>&1
}

make_tree "$exe"

# end_times WHAT PROBE_COMMAND: sends the close box or the end of the session through the probe,
# which times inside Wine from the message to the window's going and to the process's end
# (starting the probe itself takes a while); prints the two milliseconds.
end_times() {
  local answer
  answer=$(probe "$2" Ledgerly --wait 10000 | tr -d '\r' | grep '^window-gone') ||
    fail "$1: the process did not end"
  echo "ok: $1: $answer" >&2
  for _ in $(seq 100); do app_ended && break; sleep 0.05; done
  app_ended || fail "$1: the Wine process is still there"
  unmount_share
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo "$answer" | sed -E 's/^window-gone-ms=([0-9]+) ended=1 ms=([0-9]+)$/\1 \2/'
}
# within_idle_end WHAT GONE_MS ENDED_MS: the window went within a second of an idle close's
# time; the process ended within two, since Wine lets a thread in a search of the share finish
# that search (a few of the share's late answers) before it ends the thread.
within_idle_end() {
  [ "$2" -le $(( idle_gone + 1000 )) ] ||
    fail "$1: the window went after $2 ms, against $idle_gone ms with no listing running"
  [ "$3" -le $(( idle_ended + 2000 )) ] ||
    fail "$1: the process ended after $3 ms, against $idle_ended ms with no listing running"
}

# 0. What ending takes here at all, with no listing running: without a window manager, Wine
# waits up to two seconds for X to withdraw a window that goes, whatever the program.
mount_share 0
set_options True
start_in_share
for _ in $(seq 100); do working || break; sleep 0.1; done
read -r idle_gone idle_ended < <(end_times "the close box with no listing running" close)

# 1. While the listing runs: "Working...", the window answers, the progress drawn; Esc stops.
mount_share 250
set_options True
start_in_share
for _ in $(seq 50); do working && break; sleep 0.2; done
working || fail "no listing running: $(control 204)"
sleep 0.5
answer=$(probe answers Ledgerly 100 | tr -d '\r') || fail "the window did not answer within 100 ms"
echo "ok: during the listing the window answered WM_NULL: $answer"
probe shot Ledgerly "$(winepath -w "$out_dir/ledgerly-win32-listing-progress.png")"
xdotool key --clearmodifiers Escape
pressed=$(now_ms)
for _ in $(seq 100); do working || break; sleep 0.05; done
working && fail "Esc did not stop the listing"
echo "ok: Esc stopped the listing within $(( $(now_ms) - pressed )) ms (as seen through the probe)"
probe set-clipboard stale
xdotool key --clearmodifiers ctrl+shift+c
sleep 0.3
probe clipboard >"$work/clip"
lines=$(grep -c $'\r$' "$work/clip" || true)
[ "$lines" -gt 0 ] && [ "$lines" -lt 1201 ] || fail "the stopped listing holds $lines lines"
control 203 | grep -q " length=$(stat -c %s "$work/clip") " ||
  fail "Copy Whole Listing is not the text shown: $(control 203)"
echo "ok: the stopped listing holds $lines lines, copied whole"
probe shot Ledgerly "$(winepath -w "$out_dir/ledgerly-win32-listing-stopped.png")"

# 2. The close box during the listing a toggle started (Show Extensions by its access keys).
xdotool key --clearmodifiers alt+o e
sleep 0.5
working || fail "the toggle started no listing"
read -r gone ended < <(end_times "the close box during a listing" close)
within_idle_end "the close box during a listing" "$gone" "$ended"
expect_settings "False False True True" "after the close box during a listing"
echo "ok: the options were saved"

# 3. The end of the session while the listing waits on a folder that hangs.
mount_share 0 --hang=hangs:20000
set_options True
start_in_share
for _ in $(seq 50); do working && break; sleep 0.2; done
sleep 1
working || fail "the listing did not wait on the folder that hangs"
read -r gone ended < <(end_times "the end of the session while a folder hangs" end-session)
within_idle_end "the end of the session while a folder hangs" "$gone" "$ended"
expect_settings "True False True True" "at the end of the session"
echo "ok: the options were saved"
