#!/usr/bin/env bash
# Run by hand in a real HOME, the window and settings tests leave that HOME's own options
# alone: each runs here with a HOME whose store holds known bytes, which must stay.
# Usage: settings_isolation_test.sh TEST_PROGRAM...
set -euo pipefail
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
store="$home/.config/Ledgerly/Ledgerly.conf"
mkdir -p "$(dirname "$store")"
printf '[Settings]\nExtensions=False\nFile Size=True\nSub Dirs=True\nSorted=False\n' >"$store"
cp "$store" "$home/expected"
for program in "$@"; do
  program=$(readlink -f "$program")
  if ! (cd "$home" && env -u XDG_CONFIG_HOME HOME="$home" QT_QPA_PLATFORM=offscreen \
          "$program" >"$home/log" 2>&1); then
    cat "$home/log" >&2
    echo "FAIL: $(basename "$program") failed" >&2
    exit 1
  fi
  if ! cmp -s "$store" "$home/expected"; then
    echo "FAIL: $(basename "$program") changed the user's own settings" >&2
    exit 1
  fi
done
echo "ok: the user's settings are untouched"
