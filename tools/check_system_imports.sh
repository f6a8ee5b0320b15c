#!/usr/bin/env bash
# check_system_imports.sh OBJDUMP PROGRAM.exe: every DLL the program imports is one that
# Windows itself ships, so the .exe runs on a bare system (no C++ runtime DLLs beside it).
set -euo pipefail
objdump=$1 program=$2
system_dlls=(kernel32 user32 gdi32 shell32 advapi32 comctl32 comdlg32 ole32 oleaut32 shlwapi
             version msvcrt ws2_32 bcrypt imm32 uxtheme)
imports=$("$objdump" -p "$program" | awk '/DLL Name:/ {print tolower($3)}' | sort -u)
[ -n "$imports" ] || { echo "FAIL: no imports found in $program" >&2; exit 1; }
status=0
for dll in $imports; do
  known=0
  for system_dll in "${system_dlls[@]}"; do [ "$dll" = "$system_dll.dll" ] && known=1; done
  if [ $known -eq 1 ]; then
    echo "imports $dll"
  else
    echo "FAIL: $program imports $dll, which Windows does not ship" >&2
    status=1
  fi
done
exit $status
