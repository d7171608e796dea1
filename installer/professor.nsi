; tavelo-professor-setup.exe, for the teacher's computer: installs professor.exe into
; "%ProgramFiles%\Tavelo", hands the school's release password to "professor.exe -senha-stdin"
; (which also makes the console's identity), opens TCP 8765 to the school's internal addresses in
; the Windows Firewall, leaves the notebook package "pacote-notebooks" beside the console
; (agente.exe and the notebook installer; the console writes agente.cfg there) and ends with
; "professor.exe -instalar": the shortcuts, the console started and the panel opened.
; /S installs silently, taking the password from standard input. The build passes PROFESSOR_EXE,
; AGENTE_EXE and NOTEBOOK_SETUP.
!define INSTALL_LOG "instalacao-professor.log"
!include common.nsh
!include nsDialogs.nsh
!include password_pipe.nsh

!ifndef PROFESSOR_EXE | AGENTE_EXE | NOTEBOOK_SETUP
  !error "makensis needs -DPROFESSOR_EXE, -DAGENTE_EXE and -DNOTEBOOK_SETUP (the Windows build passes them)"
!endif

!define UNINSTALL_KEY "Tavelo Professor"
!define UNINSTALLER "desinstalar-professor.exe"
!define PACKAGE "pacote-notebooks"
; The same rule the help page tells a technician to make by hand.
!define FIREWALL_RULE "Tavelo - notebooks (TCP 8765)"
!define PRIVATE_RANGES "10.0.0.0/8,172.16.0.0/12,192.168.0.0/16"

Name "$(TXT_PROFESSOR_NAME)"

Var Password
Var PasswordField
Var ConfirmField

Page custom PasswordPage PasswordPageLeave
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!include texts.nsh

!insertmacro LOG_FUNCTIONS ""
!insertmacro LOG_FUNCTIONS "un."

Function .onInit
  !insertmacro REQUIRE_ADMIN
  ${If} ${Silent}
    Call ReadPasswordFromInput
    ${If} $1 != ""
      SetErrorLevel 2
      Quit
    ${EndIf}
    StrCpy $Password $0
    StrCpy $0 ""
  ${EndIf}
FunctionEnd

Function PasswordPage
  !insertmacro MUI_HEADER_TEXT "$(TXT_PASSWORD_TITLE)" "$(TXT_PASSWORD_SUBTITLE)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 12u "$(TXT_PASSWORD_LABEL)"
  Pop $0
  ${NSD_CreatePassword} 0 14u 60% 12u ""
  Pop $PasswordField
  ${NSD_CreateLabel} 0 34u 100% 12u "$(TXT_PASSWORD_CONFIRM)"
  Pop $0
  ${NSD_CreatePassword} 0 48u 60% 12u ""
  Pop $ConfirmField
  ${If} ${FileExists} "$INSTDIR\senha.json"
    ${NSD_CreateLabel} 0 70u 100% 24u "$(TXT_PASSWORD_KEEP)"
    Pop $0
  ${EndIf}
  ${NSD_SetFocus} $PasswordField
  nsDialogs::Show
FunctionEnd

Function PasswordPageLeave
  ${NSD_GetText} $PasswordField $Password
  ${NSD_GetText} $ConfirmField $0
  ${If} $Password != $0
    StrCpy $0 ""
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(TXT_PASSWORD_MISMATCH)"
    Abort
  ${EndIf}
  StrCpy $0 ""
  StrLen $1 $Password
  ${If} $1 == 0
  ${AndIf} ${FileExists} "$INSTDIR\senha.json"
    Return  ; keeps the stored one
  ${EndIf}
  ${If} $1 < 6
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(TXT_PASSWORD_SHORT)"
    Abort
  ${EndIf}
FunctionEnd

; An older console still running holds its program open: it is closed first (the teacher's
; choice), since replacing the program under it would fail half-way.
Function ReplaceConsole
  ${Do}
    ${IfNot} ${FileExists} "$INSTDIR\professor.exe"
      ${Break}
    ${EndIf}
    ClearErrors
    FileOpen $0 "$INSTDIR\professor.exe" a
    ${IfNot} ${Errors}
      FileClose $0
      ${Break}
    ${EndIf}
    MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "$(TXT_CLOSE_CONSOLE)" /SD IDCANCEL IDRETRY again
    !insertmacro LOG "professor.exe em uso: feche o Tavelo e instale de novo"
    SetErrorLevel 4
    Abort
    again:
  ${Loop}
  File "${PROFESSOR_EXE}"
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  !insertmacro LOG "Tavelo ${VERSION}: instalacao do professor"
  Call ReplaceConsole
  ; The console keeps its data beside its program and is started by the teacher without
  ; administrator rights: the account installing it (the teacher's) may write in its folder.
  ReadEnvStr $1 USERDOMAIN
  ReadEnvStr $2 USERNAME
  !insertmacro RUN `${ICACLS} "$INSTDIR" /grant "$1\$2:(OI)(CI)M"`

  SetOutPath "$INSTDIR\${PACKAGE}"
  File "${AGENTE_EXE}"
  File "${NOTEBOOK_SETUP}"
  File "${__FILEDIR__}/instalar.cmd"
  SetOutPath "$INSTDIR"

  ${If} $Password != ""
    StrCpy $PipeCommand `"$INSTDIR\professor.exe" -senha-stdin`
    StrCpy $PipeFolder "$INSTDIR"
    StrCpy $PipeInput $Password
    StrCpy $Password ""
    Call RunWithInput
    !insertmacro LOG "> $PipeCommand (senha pela entrada padrao)"
    !insertmacro LOG "  codigo=$0"
    ${If} $0 != 0
      MessageBox MB_ICONSTOP|MB_OK "$(TXT_PASSWORD_FAILED) $INSTDIR" /SD IDOK
      SetErrorLevel 5
      Abort
    ${EndIf}
  ${Else}
    !insertmacro LOG "senha de liberacao nao informada: fica a que ja estava (ou defina no painel)"
  ${EndIf}

  ; Rebuilt on every install, so an upgrade leaves exactly one rule.
  !insertmacro RUN `${NETSH} advfirewall firewall delete rule name="${FIREWALL_RULE}"`
  !insertmacro RUN `${NETSH} advfirewall firewall add rule name="${FIREWALL_RULE}" dir=in action=allow protocol=TCP localport=8765 remoteip=${PRIVATE_RANGES} program="$INSTDIR\professor.exe" profile=any enable=yes`

  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  !insertmacro WRITE_UNINSTALL_ENTRY "${UNINSTALL_KEY}" "$(TXT_PROFESSOR_NAME)" "${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_ROOT}\${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\professor.exe"'

  ; Shortcuts, then the console itself with its panel in the browser: it goes on running.
  !insertmacro LOG `> "$INSTDIR\professor.exe" -instalar`
  Exec `"$INSTDIR\professor.exe" -instalar`
SectionEnd

Function un.onInit
  !insertmacro REQUIRE_ADMIN
FunctionEnd

; The program, its shortcuts, the firewall rule and the package's programs go; the console's data
; (its identity, which the installed notebooks pin, the password's hash, names, logs, screenshots,
; deliveries) stays, with the install log, unless the teacher asks otherwise (/REMOVERDADOS when
; silent).
Section "Uninstall"
  ${Do}
    ClearErrors
    Delete "$INSTDIR\professor.exe"
    ${IfNot} ${Errors}
      ${Break}
    ${EndIf}
    MessageBox MB_ICONEXCLAMATION|MB_RETRYCANCEL "$(TXT_CLOSE_CONSOLE)" /SD IDCANCEL IDRETRY again
    SetErrorLevel 4
    Abort
    again:
  ${Loop}
  SetShellVarContext current
  Delete "$SMSTARTUP\Tavelo.lnk"
  Delete "$DESKTOP\Tavelo.lnk"
  !insertmacro UN_RUN `${NETSH} advfirewall firewall delete rule name="${FIREWALL_RULE}"`
  Delete "$INSTDIR\${PACKAGE}\agente.exe"
  Delete "$INSTDIR\${PACKAGE}\tavelo-notebook-setup.exe"
  Delete "$INSTDIR\${PACKAGE}\instalar.cmd"
  Delete "$INSTDIR\${UNINSTALLER}"
  DeleteRegKey HKLM "${UNINSTALL_ROOT}\${UNINSTALL_KEY}"

  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/REMOVERDADOS" $1
  ${If} ${Errors}
    MessageBox MB_ICONQUESTION|MB_YESNO|MB_DEFBUTTON2 "$(TXT_REMOVE_DATA)" /SD IDNO IDNO keep
  ${EndIf}
  ; A whole folder is removed only when it is the program's own (an install given /D=C:\ or a
  ; shared folder must never take its neighbours along).
  ${GetFileName} "$INSTDIR" $1
  ${If} $1 == "Tavelo"
    RMDir /r "$INSTDIR"
    Return
  ${EndIf}
  keep:
  RMDir "$INSTDIR\${PACKAGE}"
  RMDir "$INSTDIR"
SectionEnd
