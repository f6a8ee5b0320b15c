#!/usr/bin/env bash
# Makes the test run's private Wine prefix afresh: one wineboot for the whole run. The tests
# that follow share it one at a time (CTest's resource lock).
set -euo pipefail
: "${WINEPREFIX:?needs WINEPREFIX}"
case $WINEPREFIX in /*) ;; *) echo "wine_prefix: WINEPREFIX must be absolute" >&2; exit 1 ;; esac
# Only a prefix this script made (it leaves a mark) or the one in a build tree is removed:
# a WINEPREFIX left pointing at someone's own prefix must never be wiped.
mark=$WINEPREFIX/.made-for-tests
if [ -e "$WINEPREFIX" ] && [ ! -e "$mark" ] &&
   ! { [ "$(basename "$WINEPREFIX")" = wine-prefix ] && [ -f "$(dirname "$WINEPREFIX")/CMakeCache.txt" ]; }; then
  echo "wine_prefix: $WINEPREFIX is not a test prefix; not removing it" >&2
  exit 1
fi
rm -rf "$WINEPREFIX"
. "$(dirname "$0")/wine_session.sh"
wineboot -i >/dev/null 2>&1
wineserver -w  # the registry is written out when the server ends
# The user's shell folders (Desktop, Documents, ...) are links into this session's private
# HOME, which goes when it ends: folders of their own take their place, or the shell's
# namespace, whose top is the desktop, could browse nowhere (a save dialog could not save).
for link in "$WINEPREFIX"/drive_c/users/*/*; do
  if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done
[ -f "$WINEPREFIX/system.reg" ] || { echo "FAIL: wineboot left no registry in $WINEPREFIX" >&2; exit 1; }
: >"$mark"
echo "wine prefix ready: $WINEPREFIX"
