#!/usr/bin/env bash
# explorer_verbs_check.sh DIST_DIR: Explorer's "List with Ledgerly" under Wine, in a private
# prefix on a private Xvfb: before the install no verb is there; a silent install adds, for
# this user, the verb on folders, drives and a folder's background, each running the installed
# ledgerly.exe with "%V"; the silent uninstall removes exactly those keys, but not while
# ledgerly.exe stays because it does not answer (its process stopped): then its verbs stay too.
set -euo pipefail
dist=$(cd "$1" && pwd)
# shellcheck source=installer_session.sh
. "$(dirname "$0")/installer_session.sh"
if [ $has_ledgerly -eq 0 ]; then
  echo "note: no ledgerly.exe in this installer; no verbs to check"
  exit 0
fi
echo "== Explorer verbs of ledgerly"
verb_keys=('HKCU\Software\Classes\Directory\shell\ListWithLedgerly'
           'HKCU\Software\Classes\Drive\shell\ListWithLedgerly'
           'HKCU\Software\Classes\Directory\Background\shell\ListWithLedgerly')
default_value() {  # KEY: its default value, empty when it has none
  wine reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p'
}
for key in "${verb_keys[@]}"; do
  ! key_exists "$key" || fail "$key is there before the install"
done

install_silently
program=$(winepath -w "$instdir/ledgerly.exe")
for key in "${verb_keys[@]}"; do
  [ "$(default_value "$key")" = "List with Ledgerly" ] || fail "$key reads '$(default_value "$key")'"
  [ "$(default_value "$key\\command")" = "\"$program\" \"%V\"" ] ||
    fail "$key\\command runs '$(default_value "$key\\command")', not '\"$program\" \"%V\"'"
  [ "$(value "$key" Icon)" = "\"$program\",0" ] || fail "$key has the icon '$(value "$key" Icon)'"
done
echo "ok: the install added List with Ledgerly for folders, drives and folder backgrounds: \"$program\" \"%V\""

# The uninstaller run as it runs itself (from a copy, told the folder), waited for.
(cd "$instdir" && exec wine ./ledgerly.exe) >"$work/ledgerly.log" 2>&1 &
started=$!
started_pids+=("$started")
timeout 30 xdotool search --sync --onlyvisible --name '^Ledgerly$' >/dev/null || fail "ledgerly.exe shows no window"
kill -STOP "$started"
mkdir -p "$unpacked/uninstaller"
cp "$instdir/uninstall.exe" "$unpacked/uninstaller/"
read -ra folder_words <<<"_?=$(winepath -w "$instdir")"
status=0
wine "$unpacked/uninstaller/uninstall.exe" /S "${folder_words[@]}" || status=$?
[ $status -ne 0 ] && [ -f "$instdir/ledgerly.exe" ] || fail "the uninstall ended with $status while ledgerly.exe did not answer"
for key in "${verb_keys[@]}"; do
  key_exists "$key" || fail "$key went while ledgerly.exe stayed"
done
echo "ok: while ledgerly.exe stays (it does not answer), its verbs stay"
kill -CONT "$started"

uninstall_silently
for key in "${verb_keys[@]}"; do
  ! key_exists "$key" || fail "the uninstall left $key"
done
echo "ok: the uninstall removed the three verbs"
