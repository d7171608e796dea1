; tavelo-notebook-setup.exe: run from the notebook package (the folder "pacote-notebooks" copied
; from the teacher's computer), it installs agente.exe with the agente.cfg found beside it into
; "%ProgramFiles%\Tavelo" and registers and starts the service "Orbela" under the local system
; account. Reinstalling over an older version keeps the agent's data folder (its identifier and
; logs) and takes the package's agente.cfg, the current console's pairing. /S installs silently.
; The build passes AGENTE_EXE.
!define INSTALL_LOG "instalacao-notebook.log"
!include common.nsh
!include service.nsh

!ifndef AGENTE_EXE
  !error "makensis needs -DAGENTE_EXE=... (the Windows build passes it)"
!endif

!define UNINSTALL_KEY "Tavelo Notebook"
!define UNINSTALLER "desinstalar-notebook.exe"

Name "$(TXT_NOTEBOOK_NAME)"

!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!include texts.nsh

!insertmacro LOG_FUNCTIONS ""
!insertmacro LOG_FUNCTIONS "un."
!insertmacro SERVICE_FUNCTIONS ""
!insertmacro SERVICE_FUNCTIONS "un."

Function .onInit
  !insertmacro REQUIRE_ADMIN
  ${IfNot} ${FileExists} "$EXEDIR\agente.cfg"
    MessageBox MB_ICONSTOP|MB_OK "$(TXT_NO_CFG)" /SD IDOK
    SetErrorLevel 2
    Quit
  ${EndIf}
FunctionEnd

!define SERVICE_SETTINGS `binPath= "\"$INSTDIR\agente.exe\"" start= auto obj= LocalSystem DisplayName= ${SERVICE}`

Section
  SetOutPath "$INSTDIR"
  !insertmacro LOG "Tavelo ${VERSION}: instalacao do notebook a partir de $EXEDIR"
  ${If} ${FileExists} "$INSTDIR\agente.exe"
    Call StopService  ; its program is about to be replaced
  ${EndIf}
  File "${AGENTE_EXE}"
  CopyFiles /SILENT "$EXEDIR\agente.cfg" "$INSTDIR\agente.cfg"
  ; It holds the pairing token: only the system and administrators read it, from the start (the
  ; service tightens it too, but only once it runs).
  !insertmacro RUN `${ICACLS} "$INSTDIR\agente.cfg" /inheritance:r /grant:r *S-1-5-18:F *S-1-5-32-544:F`
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"
  !insertmacro WRITE_UNINSTALL_ENTRY "${UNINSTALL_KEY}" "$(TXT_NOTEBOOK_NAME)" "${UNINSTALLER}"
  WriteRegStr HKLM "${UNINSTALL_ROOT}\${UNINSTALL_KEY}" "DisplayIcon" '"$INSTDIR\agente.exe"'

  ; The image path is quoted: "C:\Program Files\..." unquoted would let C:\Program.exe run as SYSTEM.
  ; An existing service (an older install) is set anew; where that cannot be done (Wine's sc has
  ; no config), it is made anew.
  ClearErrors
  ReadRegStr $0 HKLM "${SERVICE_KEY}" "ImagePath"
  ${IfNot} ${Errors}
    !insertmacro RUN `${SC} config ${SERVICE} ${SERVICE_SETTINGS}`
    ${If} $0 != 0
      !insertmacro RUN `${SC} delete ${SERVICE}`
      !insertmacro RUN `${SC} create ${SERVICE} ${SERVICE_SETTINGS}`
    ${EndIf}
  ${Else}
    !insertmacro RUN `${SC} create ${SERVICE} ${SERVICE_SETTINGS}`
  ${EndIf}
  ${If} $0 != 0
    MessageBox MB_ICONSTOP|MB_OK "$(TXT_SERVICE_FAILED) $INSTDIR\${INSTALL_LOG}" /SD IDOK
    SetErrorLevel 3
    Abort
  ${EndIf}
  !insertmacro RUN `${SC} description ${SERVICE} "Tavelo: liga este notebook ao computador do professor"`
  ; Back after 5 s, 5 s and 1 min when it fails; the count starts again after a day without failures.
  !insertmacro RUN `${SC} failure ${SERVICE} reset= 86400 actions= restart/5000/restart/5000/restart/60000`
  !insertmacro RUN `${SC} start ${SERVICE}`
SectionEnd

Function un.onInit
  !insertmacro REQUIRE_ADMIN
FunctionEnd

; The undo runs while the program is still there, after the service has stopped (so no loop of
; the service puts a lock back), and before anything is removed. The data folder with its logs
; stays.
Section "Uninstall"
  Call un.StopService
  !insertmacro UN_RUN `"$INSTDIR\agente.exe" -limpar-travas`
  !insertmacro UN_RUN `${SC} delete ${SERVICE}`
  Delete "$INSTDIR\agente.exe"
  Delete "$INSTDIR\agente.cfg"
  Delete "$INSTDIR\${INSTALL_LOG}"
  Delete "$INSTDIR\${UNINSTALLER}"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_ROOT}\${UNINSTALL_KEY}"
SectionEnd
