#!/usr/bin/env bash
# SIGTERM, SIGHUP and SIGINT end ledgerly as File > Exit does: the options are saved and
# the exit code is 0. Runs on Qt's offscreen platform with a HOME of its own.
# Usage: ledgerly_session_end_test.sh PATH/TO/ledgerly
set -euo pipefail
binary=$(readlink -f "$1")
work=$(mktemp -d)
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then kill -KILL "$app_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/folder"
touch "$work/folder/a.txt"
for signal in TERM HUP INT; do
  home="$work/home-$signal"
  store="$home/.config/Ledgerly/Ledgerly.conf"
  mkdir -p "$home"
  (cd "$work/folder" && exec env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
     QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="ledgerly.timing.info=true" \
     "$binary") >"$work/log" 2>&1 &
  app_pid=$!
  # The first listing on screen: the window is up and listening.
  for _ in $(seq 200); do
    grep -q "first batch shown" "$work/log" && break
    sleep 0.1
  done
  grep -q "first batch shown" "$work/log" || fail "SIG$signal: no listing: $(cat "$work/log")"
  kill -"$signal" "$app_pid"
  code=0
  wait "$app_pid" || code=$?
  app_pid=
  [ "$code" -eq 0 ] || fail "SIG$signal: exit code $code"
  [ -f "$store" ] || fail "SIG$signal: the options were not saved"
  # The store's own spelling of the keys: a blank is written %20.
  for entry in "Extensions=True" "File%20Size=False" "Sub%20Dirs=False" "Sorted=True"; do
    grep -qx "$entry" "$store" || fail "SIG$signal: no '$entry' in the store"
  done
done
echo "ok: each signal saved the options and ended with 0"
