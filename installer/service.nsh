; The notebook's service "Orbela": stopped and awaited before its program is replaced or removed.
!define SERVICE "Orbela"
!define SERVICE_KEY "SYSTEM\CurrentControlSet\Services\${SERVICE}"
!define STOP_WAIT_SECONDS 30

!macro SERVICE_FUNCTIONS prefix
  ; 1 when the text (sc query's answer) holds the state STOPPED, else 0.
  Function ${prefix}SaysStopped
    Exch $R1
    Push $R2
    Push $R3
    StrCpy $R2 0
    ${Do}
      StrCpy $R3 $R1 7 $R2
      ${If} $R3 == ""
        StrCpy $R1 0
        ${Break}
      ${ElseIf} $R3 S== "STOPPED"
        StrCpy $R1 1
        ${Break}
      ${EndIf}
      IntOp $R2 $R2 + 1
    ${Loop}
    Pop $R3
    Pop $R2
    Exch $R1
  FunctionEnd

  ; Asks the service to stop and waits until the service manager reports it stopped (or it is
  ; gone), at most STOP_WAIT_SECONDS.
  Function ${prefix}StopService
    Push $R0
    Push `${SC} stop ${SERVICE}`
    Call ${prefix}RunLogged
    StrCpy $R0 0
    ${Do}
      nsExec::ExecToStack `${SC} query ${SERVICE}`
      Pop $0
      Pop $1
      ${If} $0 == 1060  ; no such service
        ${Break}
      ${EndIf}
      Push $1
      Call ${prefix}SaysStopped
      Pop $2
      ${If} $2 == 1
        ${Break}
      ${EndIf}
      IntOp $R0 $R0 + 1
      ${If} $R0 > ${STOP_WAIT_SECONDS}
        Push "servico ${SERVICE} nao parou em ${STOP_WAIT_SECONDS} s"
        Call ${prefix}LogLine
        ${Break}
      ${EndIf}
      Sleep 1000
    ${Loop}
    Pop $R0
  FunctionEnd
!macroend
