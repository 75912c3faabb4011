; The Windows installer of the client, made by scripts/windows with makensis:
;   makensis -DVERSION=1.0.1+5 -DVERSION_QUAD=1.0.1.5 -DDIST=<dist> -DFILES=<files.nsh>
;            -DOUTFILE=<setup.exe> kestrolan.nsi
; FILES names the generated lists of what dist/ holds (the macros InstallFiles, RemoveFiles).
;
; kestrolan-setup.exe [/S] [/SERVER=host:port] [/D=folder]
;   installs for every user of the machine into Program Files\Kestrolan, with a Start-menu entry
;   and an uninstaller, and writes server.txt beside the program when /SERVER= gives an address.
; uninstall.exe [/S] [/PURGE]
;   removes the program; server.txt stays (a reinstall finds the plant's server) unless /PURGE.
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma

!include FileFunc.nsh
!include LogicLib.nsh
!include x64.nsh
!include ${FILES}

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrolan"

Name "Kestrolan"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Kestrolan"
BrandingText "Kestrolan ${VERSION}"
VIProductVersion ${VERSION_QUAD}
VIAddVersionKey /LANG=0 ProductName "Kestrolan"
VIAddVersionKey /LANG=0 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileVersion "${VERSION}"
VIAddVersionKey /LANG=0 FileDescription "Kestrolan setup"
VIAddVersionKey /LANG=0 LegalCopyright "Kestrolan"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

; $R1: the value of /SERVER= on the command line, up to the next space or quote, or "".
; (GetOptions would end it at the first "/", which an address such as https://host has.)
Function ServerParameter
  ${GetParameters} $R0
  StrCpy $R1 ""
  StrCpy $R2 0
  find:
    StrCpy $R3 $R0 8 $R2
    StrCmp $R3 "" done
    StrCmp $R3 "/SERVER=" found
    IntOp $R2 $R2 + 1
    Goto find
  found:
    IntOp $R2 $R2 + 8
    StrCpy $R0 $R0 "" $R2
    StrCpy $R2 0
  cut:
    StrCpy $R3 $R0 1 $R2
    StrCmp $R3 "" take
    StrCmp $R3 " " take
    StrCmp $R3 '"' take
    IntOp $R2 $R2 + 1
    Goto cut
  take:
    StrCpy $R1 $R0 $R2
  done:
FunctionEnd

Function .onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Kestrolan"
  SetOutPath "$INSTDIR"
  !insertmacro InstallFiles
  Call ServerParameter
  ${If} $R1 != ""
    ; One line, as an administrator would write it; the program reads it as UTF-8, and a host
    ; name or address with a port is ASCII.
    FileOpen $0 "$INSTDIR\server.txt" w
    FileWrite $0 "$R1$\r$\n"
    FileClose $0
  ${EndIf}
  CreateShortcut "$SMPROGRAMS\Kestrolan.lnk" "$INSTDIR\kestrolan.exe"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Kestrolan"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Kestrolan"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kestrolan.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  ; Only what the installer put there: a folder chosen by hand may hold other files.
  !insertmacro RemoveFiles
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/PURGE" $R1
  ${IfNot} ${Errors}
    Delete "$INSTDIR\server.txt"
  ${EndIf}
  Delete "$SMPROGRAMS\Kestrolan.lnk"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
