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
dist=$(cd "$1" && pwd)
# shellcheck source=installer_session.sh
. "$(dirname "$0")/installer_session.sh"
echo "== installer of ${programs[*]}"

for exe in "$setup" "$unpacked"/zip/*/*.exe; do
  bash "$tools/check_system_imports.sh" x86_64-w64-mingw32-objdump "$exe" >/dev/null ||
    fail "$(basename "$exe") imports a DLL that Windows does not ship"
done
echo "ok: the installer and the programs import only system DLLs"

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
