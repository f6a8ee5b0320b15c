#!/usr/bin/env bash
# End to end under Wine: runs vesperdial.exe in the test run's private prefix on a private Xvfb
# at screen scale SCALE (1: 96 DPI, 2: 192 DPI through Wine's LogPixels), and checks, as a person
# would see it, the window's class, title, styles, place and size (read by win32-probe inside
# Wine), that its client area on the X screen is the renderer's face for one of the seconds around
# the grab pixel for pixel (every dot SCALE x SCALE), that the credit line asks the desktop's
# opener for the home page, that a timer message with another id changes nothing, that a press at
# face pixel (174, 52) does not close it, that a drag moves it, and that the close box ends it with
# exit code 0. A screenshot, enlarged 4 times, goes to OUT_DIR.
# Usage: clock_wine_e2e_test.sh SCALE VESPERDIAL.exe WIN32_PROBE.exe FACE_CHECK SCREEN_GRAB
set -euo pipefail
scale=$1 program=$2 probe_exe=$3 face_check=$4 grab=$5
tools=${PROJECT_TOOLS:-$(cd "$(dirname "$0")/../../tools" && pwd)}
out=${OUT_DIR:-$(mktemp -d)}
mkdir -p "$out"
for tool in "$face_check" "$grab"; do
  [ -x "$tool" ] || { echo "SKIP: $tool is missing (build the Linux tree first)"; exit 77; }
done
. "$tools/wine_session.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }
probe() { wine "$probe_exe" "$@" | tr -d '\r'; }
fact() { sed -n "s/^$1=//p" <<<"$facts"; }

set_log_pixels() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  wineserver -w  # the next start reads the new scale
}
# The prefix is shared by the run's tests: start from the scale this test wants (a test that
# was stopped may have left another), and give it back at 96 DPI however this test ends.
if [ "$scale" -ne 1 ]; then
  wine_session_before_exit() {
    if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
    wineserver -k 2>/dev/null || true
    set_log_pixels 96
  }
fi
set_log_pixels $((96 * scale))

# A stand-in for the desktop's opener (Wine hands "open" of an address to it) records its
# argument.
mkdir "$work/bin"
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# The window as Wine sees it, and where its client area is on the X screen.
read_window() {
  facts=$(probe window KV32CLASS VESPERDIAL --wait 30) || fail "no window of class KV32CLASS titled VESPERDIAL"
  read -r x y w h <<<"$(fact rect)"
  read -r cx cy <<<"$(fact client_origin)"
}

# press_face FACE_X FACE_Y: a click on a face pixel, made with the X pointer as a person would
press_face() {
  xdotool mousemove $((cx + $1 * scale)) $((cy + $2 * scale)) click 1
}

wine "$program" &
app_pid=$!
read_window
sleep 2.2  # past the first change of the second
k=$scale
echo "window: $(fact rect | tr ' ' ,) client $(fact client) dpi $(fact dpi)"
[ "$(fact dpi)" = $((96 * k)) ] || fail "the window's DPI is $(fact dpi), expected $((96 * k))"
style=$(fact style) exstyle=$(fact exstyle)
# WS_POPUP, and none of caption, frame or system menu (WS_VISIBLE and WS_CLIPSIBLINGS may be set).
(( (style & 0x80000000) && !(style & 0x00CF0000) )) || fail "style $style is not a plain WS_POPUP"
# WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST
[ $((exstyle)) -eq $((0x288)) ] || fail "extended style $exstyle, expected 0x00000288"
[ "$(fact client)" = "$((178 * k)) $((60 * k))" ] || fail "client area $(fact client)"
edge_x=$(( (w - 178 * k) / 2 )) edge_y=$(( (h - 60 * k) / 2 ))
[ "$x $y" = "$((200 * k)) $((100 * k))" ] || fail "window at $x,$y, expected $((200 * k)),$((100 * k))"
[ "$cx $cy" = "$((x + edge_x)) $((y + edge_y))" ] || fail "client area at $cx,$cy is not inside the edge"
if [ "$k" -eq 1 ]; then
  [ "$w $h" = "182 64" ] || fail "window ${w}x$h, expected 182x64"
fi

# The client area on the X screen against the renderer's faces of the seconds around now.
name=vesperdial-win32-face-scale$k
"$grab" "$work/face.png" "$cx" "$cy" $((178 * k)) $((60 * k))
"$grab" "$out/$name.png" "$x" "$y" "$w" "$h" --scale 4
"$face_check" "$work/face.png" --scale "$k" --expected "$out/$name-expected.png" ||
  fail "the client area is not the rendered face (screenshot $out/$name.png)"

# The credit line opens the home page through the desktop's opener and does not drag.
press_face 50 51
for _ in $(seq 100); do [ -s "$work/opened" ] && break; sleep 0.1; done
[ "$(cat "$work/opened" 2>/dev/null)" = "https://vesperdial.example/" ] ||
  fail "the credit line opened '$(cat "$work/opened" 2>/dev/null)'"
echo "credit line opened $(cat "$work/opened")"

# A timer message with another id: no repaint, no move (the probe paints the face black first).
probe timer-is-ignored KV32CLASS VESPERDIAL 14151 || fail "a WM_TIMER with id 14151 changed the window"
echo "a timer message with id 14151 changed nothing"

# (174, 52) is on the drawn close box but outside CloseSpot: the clock stays.
press_face 174 52
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "a press at (174, 52) ended the clock"
read_window
[ "$x $y" = "$((200 * k)) $((100 * k))" ] || fail "the clicks moved the window to $x,$y"

# Press on the face away from the hot spots and drag by (100, 150).
xdotool mousemove $((cx + 100 * k)) $((cy + 20 * k)) mousedown 1 sleep 0.2 \
  mousemove $((cx + 100 * k + 50)) $((cy + 20 * k + 75)) sleep 0.2 \
  mousemove $((cx + 100 * k + 100)) $((cy + 20 * k + 150)) sleep 0.2 mouseup 1
sleep 0.5
old_x=$x old_y=$y
read_window
[ "$x $y" = "$((old_x + 100)) $((old_y + 150))" ] ||
  fail "after the drag the window is at $x,$y, expected $((old_x + 100)),$((old_y + 150))"
echo "dragged to $x,$y"

# The close box ends the process with exit code 0.
press_face 170 52
wait_for_app_end "the clock did not end after a press on its close box"
[ "$app_status" -eq 0 ] || fail "exit code $app_status after closing, expected 0"
echo "closed through the close box, exit code 0"
echo PASS
