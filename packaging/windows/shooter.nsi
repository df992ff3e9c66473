; The Windows installer: shooter.exe with its README and licence into
; Program Files\Shooter, a Start-menu shortcut, and an entry in the system's
; list of installed programs whose uninstaller removes every file it put
; there. The highscore table, kept in the registry under
; Software\Marrowdale, belongs to the player and stays.
;
; makensis -DVERSION=1.0.0 -DFILES=<folder with the player's files> -DOUTFILE=<setup.exe> shooter.nsi

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
; The files carry the commit's time; keeping it makes the installed files
; the same on every machine.
SetDateSave on

!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Shooter"

Name "Shooter"
Caption "Shooter ${VERSION} Setup"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Shooter"
RequestExecutionLevel admin
Icon "${FILES}\shooter.ico"
UninstallIcon "${FILES}\shooter.ico"
ShowInstDetails show

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1033 "ProductName" "Shooter"
VIAddVersionKey /LANG=1033 "CompanyName" "Marrowdale"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 Marrowdale, MIT License"
VIAddVersionKey /LANG=1033 "FileDescription" "Shooter ${VERSION} Setup"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Function un.onInit
  SetShellVarContext all
  SetRegView 64
FunctionEnd

Section "Shooter"
  SetOutPath "$INSTDIR"
  File "${FILES}\shooter.exe"
  File "${FILES}\README.txt"
  File "${FILES}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateShortcut "$SMPROGRAMS\Shooter.lnk" "$INSTDIR\shooter.exe" "" "$INSTDIR\shooter.exe" 0

  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Shooter"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Marrowdale"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\shooter.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  Delete "$SMPROGRAMS\Shooter.lnk"
  Delete "$INSTDIR\shooter.exe"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\uninstall.exe"
  ; Only when empty: whatever the player put there stays.
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
