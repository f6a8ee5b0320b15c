#!/usr/bin/env bash
# End to end: both programs started against displays that cannot be opened (a DISPLAY with no
# X server, a WAYLAND_DISPLAY this Qt cannot use) say why in one line and end with their code
# for "no display" (the clock 0, ledgerly 1) instead of Qt's abort; and the clock ends with 0
# when its X server goes away under it.
# Usage: display_start_test.sh VESPERDIAL LEDGERLY
set -euo pipefail
vesperdial=$1 ledgerly=$2
source "$(dirname "$0")/../../tools/private_x_session.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

# A display number nobody serves.
dead=$(( 4000 + $$ % 1000 ))
while [ -e "/tmp/.X11-unix/X$dead" ] || [ -e "/tmp/.X$dead-lock" ]; do dead=$((dead + 1)); done

# expect_one_line NAME PROGRAM CODE WORDS ENV...: runs PROGRAM with ENV and checks its exit code
# and that its whole complaint is one line naming the program and containing WORDS.
expect_one_line() {
  local name=$1 program=$2 code=$3 words=$4 status=0
  shift 4
  env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE "$@" \
    timeout 30 "$program" >"$work/out" 2>"$work/err" || status=$?
  [ "$status" -eq "$code" ] || fail "$name: exit code $status, expected $code: $(cat "$work/err")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$name: expected one line, got: $(cat "$work/err")"
  grep -q "^$(basename "$program"): .*$words" "$work/err" || fail "$name: $(cat "$work/err")"
  echo "$name: exit code $status, $(cat "$work/err")"
}

for program in "$vesperdial" "$ledgerly"; do
  code=0
  [ "$(basename "$program")" = ledgerly ] && code=1
  name=$(basename "$program")
  expect_one_line "$name, no X server" "$program" $code "display \":$dead\"" DISPLAY=:$dead
  expect_one_line "$name, no Wayland" "$program" $code "wayland-none" \
    WAYLAND_DISPLAY=wayland-none XDG_SESSION_TYPE=wayland
  expect_one_line "$name, nothing" "$program" $code "DISPLAY is not set"
done

# The X server goes away under the running clock.
"$vesperdial" 2>"$work/err" &
app_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^VESPERDIAL$' >/dev/null ||
  fail "the clock window did not appear"
kill "$xvfb_pid"
wait "$xvfb_pid" 2>/dev/null || true
xvfb_pid=
status=0
timeout 20 tail --pid="$app_pid" -f /dev/null || fail "the clock kept running without its display"
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "exit code $status after the X server went away, expected 0"
[ "$(wc -l <"$work/err")" -le 1 ] ||
  fail "more than one line after the display went away: $(cat "$work/err")"
echo "display went away: exit code 0, $(cat "$work/err")"
echo "PASS"
