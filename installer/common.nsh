; What both installers share: a 64-bit Unicode program that asks for administrator rights, speaks
; Portuguese (Spanish or English when the system's language is one of them), installs into
; "%ProgramFiles%\Tavelo" and keeps a log of every command it runs beside what it installed.
; The build passes VERSION, OUT and the paths of the programs it packs; each installer defines
; INSTALL_LOG, its log's name, before including this file.
Unicode true
Target amd64-unicode
RequestExecutionLevel admin
ManifestDPIAware true
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!ifndef VERSION | OUT | INSTALL_LOG
  !error "makensis needs -DVERSION=... and -DOUT=... (the Windows build passes them)"
!endif

OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Tavelo"
ShowInstDetails show
ShowUninstDetails show
BrandingText "Tavelo ${VERSION}"

!define UNINSTALL_ROOT "Software\Microsoft\Windows\CurrentVersion\Uninstall"

!define MUI_ABORTWARNING

; Every program a step runs, found where only administrators can write.
!define SC '"$SYSDIR\sc.exe"'
!define NETSH '"$SYSDIR\netsh.exe"'
!define ICACLS '"$SYSDIR\icacls.exe"'

; The log beside the installed files: what ran and what it answered, never a password.
!macro LOG_FUNCTIONS prefix
  Function ${prefix}LogLine
    Exch $R9
    Push $R8
    Push $R7
    FileOpen $R8 "$INSTDIR\${INSTALL_LOG}" a
    ${IfNot} ${Errors}
      FileSeek $R8 0 END $R7
      ${If} $R7 == 0
        FileWriteWord $R8 0xFEFF  ; a UTF-16 text file, as Notepad expects
      ${EndIf}
      FileWriteUTF16LE $R8 "$R9$\r$\n"
      FileClose $R8
    ${EndIf}
    DetailPrint "$R9"
    Pop $R7
    Pop $R8
    Pop $R9
  FunctionEnd

  ; Runs a command line without a window, waits for it and logs it with its exit code and output;
  ; leaves the exit code in $0.
  Function ${prefix}RunLogged
    Exch $R9
    Push $R8
    nsExec::ExecToStack "$R9"
    Pop $0
    Pop $R8
    Push "> $R9"
    Call ${prefix}LogLine
    Push "  codigo=$0 $R8"
    Call ${prefix}LogLine
    Pop $R8
    Pop $R9
  FunctionEnd
!macroend

!macro RUN cmdline
  Push `${cmdline}`
  Call RunLogged
!macroend
!macro UN_RUN cmdline
  Push `${cmdline}`
  Call un.RunLogged
!macroend
!macro LOG text
  Push `${text}`
  Call LogLine
!macroend
!macro UN_LOG text
  Push `${text}`
  Call un.LogLine
!macroend

; Administrator rights: the manifest asks for them; a refused or unelevated start ends here.
!macro REQUIRE_ADMIN
  UserInfo::GetAccountType
  Pop $0
  ${If} $0 != "admin"
    MessageBox MB_ICONSTOP|MB_OK "$(TXT_NEED_ADMIN)" /SD IDOK
    SetErrorLevel 740
    Quit
  ${EndIf}
!macroend

; The entry in the system's list of programs; the quiet form is for mass removal.
!macro WRITE_UNINSTALL_ENTRY key name uninstaller
  WriteRegStr HKLM "${UNINSTALL_ROOT}\${key}" "DisplayName" "${name}"
  WriteRegStr HKLM "${UNINSTALL_ROOT}\${key}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_ROOT}\${key}" "Publisher" "Tavelo"
  WriteRegStr HKLM "${UNINSTALL_ROOT}\${key}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_ROOT}\${key}" "UninstallString" '"$INSTDIR\${uninstaller}"'
  WriteRegStr HKLM "${UNINSTALL_ROOT}\${key}" "QuietUninstallString" '"$INSTDIR\${uninstaller}" /S'
  WriteRegDWORD HKLM "${UNINSTALL_ROOT}\${key}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_ROOT}\${key}" "NoRepair" 1
!macroend
