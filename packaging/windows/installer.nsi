; The Windows installer of both programs, for the current user only: no administrator rights,
; the programs under the user's local programs folder, a Start-menu shortcut for each, and an
; entry in the user's list of installed programs whose uninstaller removes what was installed
; and nothing else. A program of the install folder that runs is asked to close first (a copy run
; from elsewhere is left alone); one that stays open keeps its file, and then the uninstall entry
; and the uninstaller stay too, so that nothing installed is ever left out of the list. The
; uninstaller works only on a folder that holds the installation. ledgerly's settings stay unless the user ticks "Ledgerly's settings" in the
; uninstaller, or passes /REMOVESETTINGS to a silent uninstall (uninstall.exe /S /REMOVESETTINGS).
;
; makensis -DVERSION=1.01 -DVERSION_NUMBERS=1.1.0.0 -DSTAGE=DIR -DOUTFILE=FILE
;          [-DLEDGERLY] [-DVESPERDIAL] installer.nsi
; STAGE holds the .exe files; LEDGERLY and VESPERDIAL say which of them to install.

Unicode true
; Debian's 64-bit Wine cannot start the 32-bit stub, and the programs are 64-bit anyway.
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma
ManifestDPIAware true

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include Sections.nsh
!include WinMessages.nsh

!define PRODUCT "Ledgerly and Vesperdial"
!define PUBLISHER "Quarrow"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Quarrow.LedgerlyVesperdial"
!define SETTINGS_KEY "Software\Ledgerly"
!ifdef LEDGERLY
  !define ICON_PROGRAM "ledgerly.exe"
!else
  !define ICON_PROGRAM "vesperdial.exe"
!endif

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${PUBLISHER}"

VIProductVersion "${VERSION_NUMBERS}"
VIFileVersion "${VERSION_NUMBERS}"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=1033 "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "(c) ${PUBLISHER}"

!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_COMPONENTS
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var OtherCopy    ; the folder of a copy installed before elsewhere
Var ProgramsLeft ; how many programs the uninstaller could not remove

Function .onInit
  SetShellVarContext current
FunctionEnd

; The one uninstall entry names one folder: a copy installed before in another folder is
; uninstalled first, or it would have no entry left. Its uninstaller runs from a copy, as it does
; when the user starts it, so that it can remove its own file; waiting for it gives its result.
; When that copy cannot go (a program of it stays open), nothing is installed.
Function UninstallOtherCopy
  ReadRegStr $OtherCopy HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $OtherCopy == ""
  ${OrIf} $OtherCopy == $INSTDIR
  ${OrIfNot} ${FileExists} "$OtherCopy\uninstall.exe"
    Return
  ${EndIf}
  InitPluginsDir
  retry:
  DetailPrint "Uninstalling the copy in $OtherCopy"
  CopyFiles /SILENT "$OtherCopy\uninstall.exe" "$PLUGINSDIR\other-uninstall.exe"
  ClearErrors
  ExecWait '"$PLUGINSDIR\other-uninstall.exe" /S _?=$OtherCopy' $0
  ${IfNot} ${Errors}
  ${AndIf} $0 = 0
  ${AndIfNot} ${FileExists} "$OtherCopy\uninstall.exe"
  ${AndIfNot} ${FileExists} "$OtherCopy\ledgerly.exe"
  ${AndIfNot} ${FileExists} "$OtherCopy\vesperdial.exe"
    Return
  ${EndIf}
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "${PRODUCT} in $OtherCopy cannot be uninstalled. Close Ledgerly and Vesperdial, then press Retry." /SD IDCANCEL IDRETRY retry
  Abort "${PRODUCT} in $OtherCopy cannot be uninstalled; nothing was installed."
FunctionEnd

Section "Programs" SecPrograms
  SectionIn RO
  Call UninstallOtherCopy
  SetOutPath "$INSTDIR"
  !ifdef LEDGERLY
    File "${STAGE}\ledgerly.exe"
    CreateShortcut "$SMPROGRAMS\Ledgerly.lnk" "$INSTDIR\ledgerly.exe"
  !endif
  !ifdef VESPERDIAL
    File "${STAGE}\vesperdial.exe"
    CreateShortcut "$SMPROGRAMS\Vesperdial.lnk" "$INSTDIR\vesperdial.exe"
  !endif
  WriteUninstaller "$INSTDIR\uninstall.exe"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${ICON_PROGRAM},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; The size that the list of installed programs shows, in KiB.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; Explorer's "List with Ledgerly" on a folder, on a drive and on a folder's background, for this
; user alone: ledgerly.exe gets the folder as Explorer names it ("%V"). The uninstaller removes
; exactly these keys; the portable zip makes none.
!ifdef LEDGERLY
!define VERB_KEY "ListWithLedgerly"
!macro WriteListVerb CLASS
  WriteRegStr HKCU "Software\Classes\${CLASS}\shell\${VERB_KEY}" "" "List with Ledgerly"
  WriteRegStr HKCU "Software\Classes\${CLASS}\shell\${VERB_KEY}" "Icon" '"$INSTDIR\ledgerly.exe",0'
  WriteRegStr HKCU "Software\Classes\${CLASS}\shell\${VERB_KEY}\command" "" '"$INSTDIR\ledgerly.exe" "%V"'
!macroend
Section "-Explorer verbs" SecExplorerVerbs
  !insertmacro WriteListVerb "Directory"
  !insertmacro WriteListVerb "Drive"
  !insertmacro WriteListVerb "Directory\Background"
SectionEnd
!endif

; The uninstaller works only on a folder that holds this installation: its uninstaller beside a
; program of it, or the folder the uninstall entry names. A copy of uninstall.exe run elsewhere,
; or a folder given as "_?=..." in quotes (the quote becomes part of it), would otherwise close
; the programs and delete the entry while the installed files stay with nothing to remove them.
Function un.RefuseOtherFolder
  ; The uninstaller that runs itself from a copy is told the folder with a backslash at its end;
  ; the entry names it without one.
  ${Do}
    StrCpy $0 $INSTDIR 1 -1
    StrLen $1 $INSTDIR
    ${If} $0 != "\"
    ${OrIf} $1 <= 3
      ${Break}
    ${EndIf}
    StrCpy $INSTDIR $INSTDIR -1
  ${Loop}
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 != ""
  ${AndIf} $0 == $INSTDIR
    Return
  ${EndIf}
  ${If} ${FileExists} "$INSTDIR\uninstall.exe"
    !ifdef LEDGERLY
      IfFileExists "$INSTDIR\ledgerly.exe" 0 +2
        Return
    !endif
    !ifdef VESPERDIAL
      IfFileExists "$INSTDIR\vesperdial.exe" 0 +2
        Return
    !endif
  ${EndIf}
  MessageBox MB_OK|MB_ICONSTOP "${PRODUCT} is not installed in $INSTDIR, so nothing was uninstalled. Run the uninstaller that is in the folder of the installation." /SD IDOK
  SetErrorLevel 2
  Quit
FunctionEnd

; The uninstall entry goes only with the folder it names: an entry of an installation elsewhere
; stays, or that one would be left out of the list.
Function un.RemoveEntryOfThisFolder
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $0 == $INSTDIR
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${Else}
    DetailPrint "The uninstall entry names $0, not $INSTDIR: it stays."
  ${EndIf}
FunctionEnd

; Whether top-level window $R1 belongs to a process started from $INSTDIR\$R5: $R0 is 1 if so,
; else 0. Windows are found by class, which a copy of the program elsewhere (the portable zip,
; another install) shares; only the one in this folder is ours to close.
Function un.IsWindowOfThisFolder
  Push $0
  Push $1
  Push $2
  StrCpy $R0 0
  System::Call 'user32::GetWindowThreadProcessId(p R1, *i 0 r0)'
  ; PROCESS_QUERY_LIMITED_INFORMATION
  System::Call 'kernel32::OpenProcess(i 0x1000, i 0, i r0) p .r1'
  ${If} $1 != 0
    System::Call 'kernel32::QueryFullProcessImageNameW(p r1, i 0, w .r2, *i ${NSIS_MAX_STRLEN}) i .r0'
    System::Call 'kernel32::CloseHandle(p r1)'
    ${If} $0 <> 0
    ${AndIf} $2 == "$INSTDIR\$R5"
      StrCpy $R0 1
    ${EndIf}
  ${EndIf}
  Pop $2
  Pop $1
  Pop $0
FunctionEnd

; Asks every top-level window of class $R6 and title $R7 (any title when empty) whose program is
; $INSTDIR\$R5 to close, as its close box would. A window that has not answered within two
; seconds is passed over. $R0 is 1 when a window of this folder's program stays, else 0.
Function un.AskToClose
  StrCpy $R2 0 ; the last window passed over
  StrCpy $R4 0 ; whether one of ours stayed
  ${Do}
    FindWindow $R1 "$R6" "$R7" 0 $R2
    ${If} $R1 = 0
      ${Break}
    ${EndIf}
    Call un.IsWindowOfThisFolder
    ${If} $R0 = 1
      SendMessage $R1 ${WM_CLOSE} 0 0 /TIMEOUT=2000
      ; A window that went is no place to search on from.
      IsWindow $R1 0 closed
      StrCpy $R4 1
    ${EndIf}
    StrCpy $R2 $R1
    closed:
  ${Loop}
  StrCpy $R0 $R4
FunctionEnd

; Removes the program $INSTDIR\$R5 (named $R8, main window of class $R6 and title $R7) and then its
; shortcut $R9. A file that cannot be removed keeps its shortcut and counts in $ProgramsLeft.
Function un.RemoveProgram
  retry:
  Call un.AskToClose
  ; A program that closes takes a moment to end and let its file go.
  ${For} $R3 1 25
    ClearErrors
    Delete "$INSTDIR\$R5"
    ${IfNot} ${Errors}
      Delete "$R9"
      Return
    ${EndIf}
    Sleep 200
  ${Next}
  Call un.ExplainProgramStays
  MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "$R0" /SD IDCANCEL IDRETRY retry
  DetailPrint "$INSTDIR\$R5 stays: $R0"
  IntOp $ProgramsLeft $ProgramsLeft + 1
FunctionEnd

; Why $INSTDIR\$R5 could not be removed, into $R0: its program runs when a window of it from this
; folder is still there; otherwise some other program holds the file open, and blaming $R8 would
; send the user to close a program that is not running.
Function un.ExplainProgramStays
  StrCpy $R2 0
  ${Do}
    FindWindow $R1 "$R6" "$R7" 0 $R2
    ${If} $R1 = 0
      StrCpy $R0 "$INSTDIR\$R5 is in use by another program and cannot be removed. Close the program that has it open, then press Retry."
      Return
    ${EndIf}
    Call un.IsWindowOfThisFolder
    ${If} $R0 = 1
      StrCpy $R0 "$INSTDIR\$R5 cannot be removed while $R8 runs. Close $R8, then press Retry."
      Return
    ${EndIf}
    StrCpy $R2 $R1
  ${Loop}
FunctionEnd

; Exactly the files and entries the installer made; a folder the user filled stays. The uninstall
; entry goes last, and only when every file went: a program left behind (it stays open) keeps it,
; the uninstaller ends with an error and can be run again later.
Section "un.Programs" SecUnPrograms
  SectionIn RO
  StrCpy $ProgramsLeft 0
  !ifdef LEDGERLY
    StrCpy $R5 "ledgerly.exe"
    StrCpy $R6 "LedgerlyMain"
    StrCpy $R7 ""
    StrCpy $R8 "Ledgerly"
    StrCpy $R9 "$SMPROGRAMS\Ledgerly.lnk"
    Call un.RemoveProgram
  !endif
  !ifdef VESPERDIAL
    StrCpy $R5 "vesperdial.exe"
    StrCpy $R6 "KV32CLASS"
    StrCpy $R7 "VESPERDIAL"
    StrCpy $R8 "Vesperdial"
    StrCpy $R9 "$SMPROGRAMS\Vesperdial.lnk"
    Call un.RemoveProgram
  !endif
  ${If} $ProgramsLeft > 0
    Abort "Uninstall is not complete: close the programs named above and uninstall again."
  ${EndIf}
  ClearErrors
  Delete "$INSTDIR\uninstall.exe"
  ${If} ${Errors}
    Abort "$INSTDIR\uninstall.exe cannot be removed; uninstall again later."
  ${EndIf}
  RMDir "$INSTDIR"
  Call un.RemoveEntryOfThisFolder
SectionEnd

!ifdef LEDGERLY
; After the programs: while ledgerly.exe stays (it would not close), so do its verbs.
Section "-un.Explorer verbs" SecUnExplorerVerbs
  DeleteRegKey HKCU "Software\Classes\Directory\shell\${VERB_KEY}"
  DeleteRegKey HKCU "Software\Classes\Drive\shell\${VERB_KEY}"
  DeleteRegKey HKCU "Software\Classes\Directory\Background\shell\${VERB_KEY}"
SectionEnd

; Off unless asked: a user who uninstalls to reinstall keeps the four options.
Section /o "un.Ledgerly's settings" SecSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}\Settings"
  DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
SectionEnd
!endif

Function un.onInit
  SetShellVarContext current
  Call un.RefuseOtherFolder
  !ifdef LEDGERLY
    ${un.GetParameters} $0
    ClearErrors
    ${un.GetOptions} $0 "/REMOVESETTINGS" $1
    ${IfNot} ${Errors}
      !insertmacro SelectSection ${SecSettings}
    ${EndIf}
  !endif
FunctionEnd
