#!/usr/bin/env bash
# When the X server goes away under the running window, the options are still saved on
# the way out. Usage: ledgerly_x_loss_test.sh PATH/TO/ledgerly
set -euo pipefail
binary=$(readlink -f "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }
source "$(dirname "$0")/../../../tools/private_x_session.sh"

mkdir -p "$work/folder"
touch "$work/folder/a.txt"
(cd "$work/folder" && exec "$binary") >"$work/app.log" 2>&1 &
app_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Ledgerly$' >/dev/null ||
  fail "no window: $(cat "$work/app.log")"
kill "$xvfb_pid"
xvfb_pid=""
code=0
timeout 20 tail --pid="$app_pid" -f /dev/null || fail "still running after the X server went"
wait "$app_pid" || code=$?
app_pid=""
store="$XDG_CONFIG_HOME/Ledgerly/Ledgerly.conf"
[ -f "$store" ] || fail "the options were not saved (exit code $code): $(cat "$work/app.log")"
grep -qx "Sorted=True" "$store" || fail "the store lacks Sorted=True"
echo "ok: options saved when the X server went away (exit code $code)"
