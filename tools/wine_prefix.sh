#!/usr/bin/env bash
# Makes the test run's private Wine prefix afresh: one wineboot for the whole run. The tests
# that follow share it one at a time (CTest's resource lock).
set -euo pipefail
: "${WINEPREFIX:?needs WINEPREFIX}"
case $WINEPREFIX in /*) ;; *) echo "wine_prefix: WINEPREFIX must be absolute" >&2; exit 1 ;; esac
rm -rf "$WINEPREFIX"
. "$(dirname "$0")/wine_session.sh"
wineboot -i >/dev/null 2>&1
wineserver -w  # the registry is written out when the server ends
[ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: wineboot left no registry in $WINEPREFIX" >&2; exit 1; }
echo "wine prefix ready: $WINEPREFIX"
