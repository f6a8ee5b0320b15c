# Sourced by scripts that run Windows programs under Wine. Needs WINEPREFIX (the private prefix
# of the test run); starts a private Xvfb and HOME (tools/private_x_session.sh), keeps Wine
# quiet and free of Mono/Gecko prompts, and on exit stops every process of the prefix
# (wineserver -k) before the X server goes. A script that changes the shared prefix may define
# wine_session_before_exit to put it back; it runs first, while Wine still works.
: "${WINEPREFIX:?wine_session.sh needs a private WINEPREFIX}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win64 LANG=${LANG:-C.UTF-8}
# shellcheck source=private_x_session.sh
. "$(dirname "${BASH_SOURCE[0]}")/private_x_session.sh"
wine_session_cleanup() {
  local status=$?
  if declare -F wine_session_before_exit >/dev/null; then wine_session_before_exit || true; fi
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  cleanup
  exit $status
}
trap wine_session_cleanup EXIT
