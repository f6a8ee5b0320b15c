#!/usr/bin/env bash
# installer_check.sh DIST_DIR: the Windows installer in DIST_DIR under Wine, in a private prefix
# on a private Xvfb, used as a user would use it:
#  - every .exe (installer and programs) imports only DLLs that Windows ships;
#  - a silent install (/S) puts the programs of the portable zip, byte for byte, and the
#    uninstaller under the user's local programs folder, a Start-menu shortcut for each, and an
#    uninstall entry (publisher, version, icon, size) in the user's list of installed programs;
#  - each installed program starts and shows its window; their version records read back;
#  - a silent uninstall removes every file and entry the installer made and nothing else: a file
#    of the user's in the folder stays, and so do ledgerly's settings, which only
#    /REMOVESETTINGS removes (tried in a second install and uninstall).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tools=$here/../../tools
dist=$(cd "$1" && pwd)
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

# The programs are those of the portable zip; the installer must install the same files.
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
echo "== installer of ${programs[*]}"

for exe in "$setup" "$unpacked"/zip/*/*.exe; do
  bash "$tools/check_system_imports.sh" x86_64-w64-mingw32-objdump "$exe" >/dev/null ||
    fail "$(basename "$exe") imports a DLL that Windows does not ship"
done
echo "ok: the installer and the programs import only system DLLs"

bash "$tools/wine_prefix.sh" >/dev/null
. "$tools/wine_session.sh"
# No menu entries on the private desktop for the shortcuts the installer makes.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
finish() {
  local status=$?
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
has_ledgerly=0
[ -f "$unpacked/zip/ledgerly-vesperdial-$version/ledgerly.exe" ] && has_ledgerly=1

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

before=$(files_of_drive)
install_silently

echo "== installed files, shortcuts and uninstall entry"
expected_files=uninstall.exe
for program in "${programs[@]}"; do
  cmp -s "$instdir/$program.exe" "$unpacked/zip/ledgerly-vesperdial-$version/$program.exe" ||
    fail "the installed $program.exe is not the one of the zip"
  expected_files+=$'\n'$program.exe
  shortcut="$menu/${program^}.lnk"
  [ -s "$shortcut" ] || fail "no Start-menu shortcut ${program^}.lnk"
  LC_ALL=C grep -qaF "$program.exe" "$shortcut" ||
    fail "${program^}.lnk does not point to $program.exe"
done
[ "$(cd "$instdir" && ls | LC_ALL=C sort)" = "$(LC_ALL=C sort <<<"$expected_files")" ] ||
  fail "installed folder holds: $(ls "$instdir")"
echo "ok: $(echo $expected_files) in AppData/Local/Programs/Ledgerly and Vesperdial, a shortcut for each"

for check in "DisplayName=Ledgerly and Vesperdial" "DisplayVersion=$version" "Publisher=Quarrow"; do
  [ "$(value "$uninstall_key" "${check%%=*}")" = "${check#*=}" ] ||
    fail "uninstall entry ${check%%=*} is '$(value "$uninstall_key" "${check%%=*}")'"
done
icon=$(value "$uninstall_key" DisplayIcon)
icon_program=${programs[0]}
case "$icon" in *"\\$icon_program.exe,0") ;; *) fail "uninstall entry DisplayIcon is '$icon'" ;; esac
case "$(value "$uninstall_key" UninstallString)" in
  *'\uninstall.exe"') ;; *) fail "uninstall entry UninstallString is wrong" ;; esac
size=$(( $(value "$uninstall_key" EstimatedSize) ))
bytes=$(du -bc "$instdir"/* | tail -n1 | cut -f1)
(( size > 0 && size * 1024 <= bytes && bytes < (size + 4) * 1024 )) ||
  fail "uninstall entry EstimatedSize is $size KiB for $bytes bytes"
echo "ok: uninstall entry: Quarrow, $version, icon $icon_program.exe, $size KiB"

echo "== installed programs"
declare -A titles=([ledgerly]='^Ledgerly$' [vesperdial]='^VESPERDIAL$')
for program in "${programs[@]}"; do
  (cd "$instdir" && exec wine "./$program.exe") >"$work/$program.log" 2>&1 &
  app_pid=$!
  timeout 30 xdotool search --sync --onlyvisible --name "${titles[$program]}" >/dev/null ||
    fail "the installed $program.exe shows no window: $(cat "$work/$program.log")"
  kill "$app_pid"; wait "$app_pid" 2>/dev/null || true
  app_pid=""
  echo "ok: the installed $program.exe shows its window"
done
records=$here/version_record_check.py
if [ $has_ledgerly -eq 1 ]; then
  "$records" "$instdir/ledgerly.exe" "Translation=0409 04B0" CompanyName=Quarrow ProductName=Ledgerly \
    FileVersion=1.01 ProductVersion=1.01 Numbers=1.1.0.0 InternalName=ledgerly \
    OriginalFilename=ledgerly.exe
fi
[ -f "$instdir/vesperdial.exe" ] &&
  "$records" "$instdir/vesperdial.exe" ProductName=Vesperdial FileVersion=1.01 ProductVersion=1.01 \
    Numbers=1.1.0.0 InternalName=vesperdial OriginalFilename=vesperdial.exe

echo "== silent uninstall"
# What the user made stays: a file in the programs' folder, and ledgerly's settings.
echo "my notes" >"$instdir/notes.txt"
wine reg add "$settings_key" /v Sorted /t REG_SZ /d True /f >/dev/null
uninstall_silently
[ "$(ls "$instdir")" = notes.txt ] || fail "after uninstall the folder holds: $(ls "$instdir")"
rm "$instdir/notes.txt"
rmdir "$instdir"
[ "$(value "$settings_key" Sorted)" = True ] || fail "the uninstall removed ledgerly's settings"
after=$(files_of_drive)
[ "$before" = "$after" ] || fail "the uninstall left files: $(diff <(echo "$before") <(echo "$after"))"
echo "ok: every installed file, shortcut and the uninstall entry are gone; the user's file and ledgerly's settings stay"

if [ $has_ledgerly -eq 1 ]; then
  install_silently
  uninstall_silently /REMOVESETTINGS
  ! key_exists 'HKCU\Software\Ledgerly' || fail "/REMOVESETTINGS left HKCU\\Software\\Ledgerly"
  [ ! -e "$instdir" ] || fail "the second uninstall left $instdir"
  echo "ok: uninstall.exe /S /REMOVESETTINGS removes ledgerly's settings too"
else
  echo "note: no ledgerly.exe in this installer, its settings option is not checked"
fi
