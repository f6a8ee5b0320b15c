#!/usr/bin/env bash
# End to end: runs the real clock under its own Xvfb (no window manager) and checks its place,
# size and window properties, that its client area shows exactly the face the renderer draws
# for the time shown (at scale 1 and at QT_SCALE_FACTOR 2 and 1.5), that the credit line asks the
# desktop to open the home page, that a drag moves it, that the close box and SIGTERM end it
# with exit code 0, and that it prefers X11 in a Wayland session that offers X11 too. Screenshots, scaled up 4x, go to OUT_DIR.
# Usage: vesperdial_e2e_test.sh VESPERDIAL FACE_CHECK SCREEN_GRAB
set -euo pipefail
program=$1 face_check=$2 grab=$3
source "$(dirname "$0")/../../tools/private_x_session.sh"
out=${OUT_DIR:-$work/out}
mkdir -p "$out"
unset QT_SCALE_FACTOR

fail() { echo "FAIL: $*" >&2; exit 1; }

# geometry WINDOW -> "X Y W H" of the window on the screen
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                           /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}

start_clock() {
  "$@" &
  app_pid=$!
  window=$(timeout 20 xdotool search --sync --onlyvisible --name '^VESPERDIAL$' | head -n 1)
  [ -n "$window" ] || fail "the clock window did not appear"
  sleep 2.2  # past the first change of the second
}

# check_face SCALE NAME: the client area against the renderer's faces around now
check_face() {
  local k=$1 name=$2 x y w h
  read -r x y w h < <(geometry "$window")
  "$grab" "$work/$name.png" $((x + 2 * k)) $((y + 2 * k)) $((178 * k)) $((60 * k))
  "$grab" "$out/$name.png" "$x" "$y" "$w" "$h" --scale 4
  "$face_check" "$work/$name.png" --scale "$k" --expected "$work/$name-expected.png" ||
    fail "$name: the client area is not the rendered face"
}

# A stand-in for the desktop's opener records what the clock asks it to open.
mkdir "$work/bin"
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

# --- At scale 1: place, size, face, link, drag and close.
start_clock env PATH="$work/bin:$PATH" "$program"
read -r x y w h < <(geometry "$window")
[ "$x $y $w $h" = "200 100 182 64" ] || fail "window at $x,$y size ${w}x$h, expected 200,100 182x64"
echo "window at $x,$y size ${w}x$h"
# Always on top, out of taskbars and pagers, a tool (utility) window, no decorations asked of a
# window manager. There is no window manager here, so the clock set these states itself.
props=$(xprop -id "$window" _NET_WM_STATE _NET_WM_WINDOW_TYPE _MOTIF_WM_HINTS)
grep -q '_NET_WM_STATE_ABOVE' <<<"$props" || fail "not marked to stay on top: $props"
grep -q '_NET_WM_STATE_SKIP_TASKBAR' <<<"$props" || fail "not kept out of the taskbar: $props"
grep -q '_NET_WM_STATE_SKIP_PAGER' <<<"$props" || fail "not kept out of the pager: $props"
grep -q '_NET_WM_WINDOW_TYPE_UTILITY' <<<"$props" || fail "not a tool window: $props"
grep -q '_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x2, 0x1, 0x0' <<<"$props" || fail "decorated: $props"
check_face 1 vesperdial-face

# The credit line: face pixel (50, 51) asks the desktop to open the home page, and no drag.
xdotool mousemove 252 153 click 1
for _ in $(seq 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
[ "$(cat "$work/opened" 2>/dev/null)" = "https://vesperdial.example/" ] ||
  fail "the credit line opened '$(cat "$work/opened" 2>/dev/null)'"
read -r x y w h < <(geometry "$window")
[ "$x $y" = "200 100" ] || fail "a press on the credit line moved the window to $x,$y"
echo "credit line opened $(cat "$work/opened")"

# Press on the face away from the hot spots and drag by (100, 150).
xdotool mousemove 300 140 mousedown 1 mousemove 350 200 mousemove 400 290 mouseup 1
sleep 0.5
read -r x y w h < <(geometry "$window")
[ "$x $y" = "300 250" ] || fail "after the drag the window is at $x,$y, expected 300,250"
echo "dragged to $x,$y"

# The close box: face pixel (170, 52) is screen point (x + 2 + 170, y + 2 + 52).
xdotool mousemove $((x + 172)) $((y + 54)) click 1
wait_for_app_end "the clock did not end after a press on its close box"
[ "$app_status" -eq 0 ] || fail "exit code $app_status after closing, expected 0"
echo "closed through the close box, exit code 0"

# --- At QT_SCALE_FACTOR 2 and 1.5: the face at twice the size, every dot a sharp 2 x 2 square;
# at 1.5 the window rounds up to whole logical pixels, at most one device pixel more.
for factor in 2 1.5; do
  start_clock env QT_SCALE_FACTOR=$factor "$program"
  read -r x y w h < <(geometry "$window")
  { [ "$w" -ge 364 ] && [ "$w" -le 365 ] && [ "$h" -ge 128 ] && [ "$h" -le 129 ]; } ||
    fail "at scale $factor the window is ${w}x$h, expected 364x128 (or one more)"
  echo "at scale $factor the window is ${w}x$h"
  check_face 2 "vesperdial-face-scale$factor"
  # Asked to stop, the clock also ends with exit code 0.
  kill -TERM "$app_pid"
  status=0
  wait "$app_pid" || status=$?
  app_pid=
  [ "$status" -eq 0 ] || fail "exit code $status after SIGTERM, expected 0"
done
# --- A Wayland session that offers X11 too: with no platform chosen the clock goes to X11 at
# once (Wayland would not let it stay on top or sit at 200,100), and nothing tries Wayland.
start_clock env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland \
  "$program" 2>"$work/wayland-session.err"
read -r x y w h < <(geometry "$window")
[ "$x $y" = "200 100" ] || fail "in a Wayland session with X11 the window is at $x,$y"
kill -TERM "$app_pid"
wait "$app_pid" || true
app_pid=
! grep -qi wayland "$work/wayland-session.err" ||
  fail "in a Wayland session with X11 the clock tried Wayland: $(cat "$work/wayland-session.err")"
echo "in a Wayland session with X11: on X11 at $x,$y"
echo "PASS"
