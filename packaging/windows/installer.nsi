; The Windows installer of both programs, for the current user only: no administrator rights,
; the programs under the user's local programs folder, a Start-menu shortcut for each, and an
; entry in the user's list of installed programs whose uninstaller removes what was installed
; and nothing else. ledgerly's settings stay unless the user ticks "Ledgerly's settings" in the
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

Function .onInit
  SetShellVarContext current
FunctionEnd

Section "Programs" SecPrograms
  SectionIn RO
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

; Exactly the files and entries the installer made; a folder the user filled stays.
Section "un.Programs" SecUnPrograms
  SectionIn RO
  !ifdef LEDGERLY
    Delete "$INSTDIR\ledgerly.exe"
    Delete "$SMPROGRAMS\Ledgerly.lnk"
  !endif
  !ifdef VESPERDIAL
    Delete "$INSTDIR\vesperdial.exe"
    Delete "$SMPROGRAMS\Vesperdial.lnk"
  !endif
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd

!ifdef LEDGERLY
; Off unless asked: a user who uninstalls to reinstall keeps the four options.
Section /o "un.Ledgerly's settings" SecSettings
  DeleteRegKey HKCU "${SETTINGS_KEY}\Settings"
  DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
SectionEnd
!endif

Function un.onInit
  SetShellVarContext current
  !ifdef LEDGERLY
    ${un.GetParameters} $0
    ClearErrors
    ${un.GetOptions} $0 "/REMOVESETTINGS" $1
    ${IfNot} ${Errors}
      !insertmacro SelectSection ${SecSettings}
    ${EndIf}
  !endif
FunctionEnd
