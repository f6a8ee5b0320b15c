#!/usr/bin/env bash
# End to end under a private Xvfb, over a share whose every directory request waits (latency-fs
# through FUSE): while a long listing runs the window answers; Esc stops it and the lines listed
# so far are a listing of their own, copied whole with Ctrl+Shift+C; SIGTERM and File > Exit
# during a listing, also one that waits on a folder that hangs, end the program within a second
# with the options saved; a folder of the share opened in the directory list while the share
# does not answer leaves the window answering, and SIGTERM then ends the program all the same.
# Usage: ledgerly_long_listing_test.sh PATH/TO/ledgerly PATH/TO/latency-fs
# Ends with 77 (skipped) where there is no latency-fs or FUSE cannot be mounted here.
set -euo pipefail
binary=$(readlink -f "$1")
latency_fs=${2:-}
if [ -z "$latency_fs" ] || [ ! -x "$latency_fs" ]; then
  echo "skip: no latency-fs (libfuse 3 missing at build time)"
  exit 77
fi

fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../../../tools/private_x_session.sh"

source "$(dirname "$0")/../late_share.sh"
finish() {
  [ -n "$app_pid" ] && kill -KILL "$app_pid" 2>/dev/null || true
  app_pid=""
  unmount_share
  cleanup
}
trap finish EXIT

log=$work/app.log
start_in_share() {
  (cd "$share" && exec env QT_LOGGING_RULES="ledgerly.status.info=true" ./ledgerly) 2>"$log" &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Ledgerly$' | head -n1) ||
    fail "no window: $(cat "$log")"
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
}
# end_within_a_second SIGNAL WHAT: the program ends within a second of SIGNAL, with 0.
end_within_a_second() {
  local sent
  sent=$(now_ms)
  kill -"$1" "$app_pid"
  wait_ended "$2: SIG$1" "$sent"
  [ "$app_status" -eq 0 ] || fail "$2: exit code $app_status"
}
conf=$XDG_CONFIG_HOME/Ledgerly/Ledgerly.conf
write_options() {
  mkdir -p "$(dirname "$conf")"
  printf '[Settings]\nExtensions=%s\nFile%%20Size=False\nSub%%20Dirs=True\nSorted=True\n' "$1" >"$conf"
}

make_tree "$binary"

# 1. Esc during a listing stops it; what was listed is the listing, copied whole.
mount_share 250
write_options True
start_in_share
sleep 1.5
grep -q 'tooltip=""' "$log" || fail "no listing started: $(cat "$log")"
grep -q 'tooltip="Batch' "$log" && fail "the listing ended before it could be stopped: $(cat "$log")"
pressed=$(now_ms)
xdotool key --clearmodifiers Escape
for _ in $(seq 200); do grep -q 'tooltip="Stopped' "$log" && break; sleep 0.01; done
stopped=$(now_ms)
tooltip=$(grep -o 'tooltip="Stopped[^"]*"' "$log" | tail -n1) || fail "Esc did not stop: $(cat "$log")"
echo "ok: Esc stopped the listing after $(( stopped - pressed )) ms: $tooltip"
[ $(( stopped - pressed )) -le 1000 ] || fail "the stop took $(( stopped - pressed )) ms"
lines=$(echo "$tooltip" | sed -E 's/.*Stopped · ([0-9,]+) lines?.*/\1/' | tr -d ,)
[ "$lines" -gt 0 ] || fail "nothing listed before the stop: $tooltip"
printf 'stale' | xclip -selection clipboard
xdotool key --clearmodifiers ctrl+shift+c
sleep 0.5
xclip -o -selection clipboard >"$work/clip"
[ "$(grep -c $'\r$' "$work/clip")" -eq "$lines" ] ||
  fail "Copy Whole Listing gave $(grep -c $'\r$' "$work/clip") lines, not $lines"
echo "ok: Copy Whole Listing gave the $lines lines of the stopped listing"

# 2. SIGTERM during the listing that a toggle (Show Extensions, by its access keys) started.
xdotool key --clearmodifiers alt+o
sleep 0.3
xdotool key e
sleep 0.5
end_within_a_second TERM "during a listing"
grep -qx 'Extensions=False' "$conf" || fail "the toggled option was not saved: $(cat "$conf")"
grep -qx 'Sub%20Dirs=True' "$conf" || fail "the options were not saved: $(cat "$conf")"
echo "ok: the options were saved"
unmount_share

# 3. SIGTERM, and File > Exit, while the listing waits on a folder that hangs (a share that
# went away under it): the window still answers and ends at once.
for how in TERM exit; do
  mount_share 0 --hang=hangs:20000
  write_options "$([ "$how" = TERM ] && echo True || echo False)"
  start_in_share
  sleep 1
  grep -q 'tooltip="Batch' "$log" && fail "the listing did not wait on the folder that hangs"
  if [ "$how" = TERM ]; then
    end_within_a_second TERM "while a folder hangs"
  else
    xdotool key --clearmodifiers alt+f
    sleep 0.3
    sent=$(now_ms)
    xdotool key x
    wait_ended "File > Exit while a folder hangs" "$sent"
    [ "$app_status" -eq 0 ] || fail "File > Exit: exit code $app_status"
  fi
  grep -qx "Extensions=$([ "$how" = TERM ] && echo True || echo False)" "$conf" ||
    fail "the options were not saved: $(cat "$conf")"
  echo "ok: the options were saved"
  unmount_share
done

# 4. The directory list opening a folder of a share that went away: the window goes on
# answering (Help > About opens) while the read waits, and SIGTERM then saves the options and
# ends the program anyway.
mount_share 20000
write_options True
start_in_share
xdotool key --clearmodifiers Tab
sleep 0.3
xdotool key Right  # opens the share's folder in the directory list, which reads it
sleep 1
shown_windows() { xdotool search --onlyvisible --name '^Ledgerly$' 2>/dev/null | wc -l; }
xdotool key --clearmodifiers alt+h
sleep 0.3
sent=$(now_ms)
xdotool key a
for _ in $(seq 200); do [ "$(shown_windows)" -ge 2 ] && break; sleep 0.01; done
[ "$(shown_windows)" -ge 2 ] || fail "the window did not answer while its folder list waits on the share"
echo "ok: Help > About opened after $(( $(now_ms) - sent )) ms while the folder list waits on the share"
xdotool key --clearmodifiers Return
for _ in $(seq 200); do [ "$(shown_windows)" -eq 1 ] && break; sleep 0.01; done
[ "$(shown_windows)" -eq 1 ] || fail "the About box did not close"
rm -f "$conf"
sent=$(now_ms)
kill -TERM "$app_pid"
for _ in $(seq 100); do { [ -f "$conf" ] && only_held_threads_left; } && break; sleep 0.01; done
[ -f "$conf" ] || fail "SIGTERM while a folder's read waits: the options were not saved"
only_held_threads_left || fail "SIGTERM while a folder's read waits: threads still running"
echo "ok: SIGTERM while a folder's read waits on the share: options saved and every thread" \
  "but those the share holds ended after $(( $(now_ms) - sent )) ms"
unmount_share
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
app_status=0
wait "$app_pid" || app_status=$?
app_pid=""
[ "$app_status" -eq 0 ] || fail "exit code $app_status once the share went away"
grep -qx 'Extensions=True' "$conf" || fail "the options were not saved: $(cat "$conf")"
echo "ok: the program ended with 0 once the share went away"
