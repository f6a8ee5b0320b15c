# Sourced by the checks of the Windows installer, with dist set to the folder that holds it: finds
# the installer and the portable zip, unpacks the zip (its programs are those the installer must
# install), makes a private Wine prefix on a private Xvfb, and gives the paths and helpers that
# the checks share. Without an installer (no Windows program is built yet) the check ends here.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools=$here/../../tools
fail() { echo "FAIL: $*" >&2; exit 1; }

shopt -s nullglob
setups=("$dist"/*-setup.exe)
zips=("$dist"/*-windows-x64.zip)
shopt -u nullglob
if [ ${#setups[@]} -eq 0 ]; then
  echo "note: no Windows installer in $dist (no Windows program is built yet); nothing to check"
  exit 0
fi
[ ${#setups[@]} -eq 1 ] && [ ${#zips[@]} -eq 1 ] || fail "expected one installer and one zip in $dist"
setup=${setups[0]} zip=${zips[0]}
version=$(basename "$setup" | sed -n 's/^ledgerly-vesperdial-\(.*\)-setup\.exe$/\1/p')

unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT  # until finish below takes over
export WINEPREFIX=$unpacked/prefix
/usr/bin/python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$zip" "$unpacked/zip"
programs=()
for program in ledgerly vesperdial; do
  [ -f "$unpacked/zip/ledgerly-vesperdial-$version/$program.exe" ] && programs+=("$program")
done
[ ${#programs[@]} -gt 0 ] || fail "no program in $zip"
has_ledgerly=0
[ -f "$unpacked/zip/ledgerly-vesperdial-$version/ledgerly.exe" ] && has_ledgerly=1

bash "$tools/wine_prefix.sh" >/dev/null
. "$tools/wine_session.sh"
# No menu entries on the private desktop for the shortcuts the installer makes.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
started_pids=()  # programs that start_program started
finish() {
  local status=$? pid
  for pid in "${started_pids[@]}"; do kill -CONT "$pid" 2>/dev/null || true; kill "$pid" 2>/dev/null || true; done
  if [ -n "$app_pid" ]; then kill "$app_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  cleanup
  rm -rf "$unpacked"
  exit $status
}
trap finish EXIT

user_dir=$WINEPREFIX/drive_c/users/$(id -un)
instdir="$user_dir/AppData/Local/Programs/Ledgerly and Vesperdial"
menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quarrow.LedgerlyVesperdial'
settings_key='HKCU\Software\Ledgerly\Settings'
declare -A titles=([ledgerly]='^Ledgerly$' [vesperdial]='^VESPERDIAL$')

# value KEY NAME: the data of one registry value, empty when there is none.
value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^ +/, ""); print }'
}
key_exists() { wine reg query "$1" >/dev/null 2>&1; }
# Every file of the prefix's drive but the temporary folders, to compare before and after.
files_of_drive() {
  (cd "$WINEPREFIX/drive_c" && find . -type f -not -path '*/Temp/*' -not -path './windows/*' | LC_ALL=C sort)
}

install_silently() {
  wine "$setup" /S || fail "the silent install ended with $?"
  [ -f "$instdir/uninstall.exe" ] || fail "no uninstall.exe in $instdir"
}

# The uninstaller works from a copy of itself in the temporary folder and ends at once; wait
# until that copy has removed the uninstall entry and the uninstaller.
uninstall_silently() {
  wine "$instdir/uninstall.exe" /S "$@" || fail "the silent uninstall ended with $?"
  for _ in $(seq 100); do
    if [ ! -e "$instdir/uninstall.exe" ] && ! key_exists "$uninstall_key"; then return 0; fi
    sleep 0.2
  done
  fail "the silent uninstall did not finish within 20 s"
}
