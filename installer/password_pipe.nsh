; The release password travels from the installer to "professor.exe -senha-stdin" through an
; anonymous pipe on the program's standard input: it never appears on a command line (which every
; user of the computer can read) nor in a file. nsExec cannot feed standard input, so the process
; is made here through the System plugin.

Var PipeCommand  ; the command line to start
Var PipeFolder   ; its working folder
Var PipeInput    ; the text for its standard input; emptied once written

!define PIPE_WAIT_MS 120000

; Leaves the program's exit code in $0, or "" when it could not be started or did not end in time.
Function RunWithInput
  StrCpy $0 ""
  ; Handed to the System plugin through registers: written into its call text, a double quote
  ; (in the path, or in the password) would end the string there.
  Push $R5
  Push $R6
  Push $R7
  StrCpy $R5 $PipeCommand
  StrCpy $R6 $PipeFolder
  StrCpy $R7 $PipeInput
  StrCpy $PipeInput ""
  Call RunWithInputOf
  StrCpy $R7 ""
  Pop $R7
  Pop $R6
  Pop $R5
FunctionEnd

Function RunWithInputOf
  ; SECURITY_ATTRIBUTES (x64): nLength, padding, lpSecurityDescriptor, bInheritHandle, padding.
  System::Call '*(i 24, i 0, p 0, i 1, i 0) p .r2'
  System::Call 'kernel32::CreatePipe(*p .r3, *p .r4, p r2, i 0) i .r5'
  ; Its output goes nowhere (professor.log has every line): a console program needs handles there.
  System::Call 'kernel32::CreateFileW(w "NUL", i 0x40000000, i 3, p r2, i 3, i 0, p 0) p .r1'
  System::Free $2
  ${If} $5 == 0
    System::Call 'kernel32::CloseHandle(p r1)'
    Return
  ${EndIf}
  ; Only the read end is inherited; the writing end stays the installer's.
  System::Call 'kernel32::SetHandleInformation(p r4, i 1, i 0)'
  ; STARTUPINFOW (x64, 104 bytes): STARTF_USESTDHANDLES|STARTF_USESHOWWINDOW, SW_HIDE, the pipe as
  ; standard input; the padding is spelled out so that every field sits at its offset.
  System::Call '*(i 104, i 0, p 0, p 0, p 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0, i 0x101, &i2 0, &i2 0, i 0, p 0, p r3, p r1, p r1) p .r6'
  System::Call '*(p 0, p 0, i 0, i 0) p .r7'
  ; CREATE_NO_WINDOW: a console program without a console window.
  System::Call 'kernel32::CreateProcessW(p 0, w R5, p 0, p 0, i 1, i 0x08000000, p 0, w R6, p r6, p r7) i .r5'
  System::Call 'kernel32::CloseHandle(p r3)'
  System::Call 'kernel32::CloseHandle(p r1)'
  System::Free $6
  ${If} $5 == 0
    System::Call 'kernel32::CloseHandle(p r4)'
    System::Free $7
    Return
  ${EndIf}
  System::Call '*$7(p .r8, p .r9)'
  System::Free $7
  System::Call 'kernel32::CloseHandle(p r9)'
  ; The text as UTF-8, written whole, then the pipe closed: the program reads to its end. The
  ; copy in memory is wiped before it is freed.
  System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w R7, i -1, p 0, i 0, p 0, p 0) i .r5'
  System::Alloc $5
  Pop $6
  System::Call 'kernel32::WideCharToMultiByte(i 65001, i 0, w R7, i -1, p r6, i r5, p 0, p 0)'
  StrCpy $R7 ""
  IntOp $5 $5 - 1
  System::Call 'kernel32::WriteFile(p r4, p r6, i r5, *i .r7, p 0)'
  System::Call 'ntdll::RtlZeroMemory(p r6, p r5)'
  System::Free $6
  System::Call 'kernel32::CloseHandle(p r4)'
  System::Call 'kernel32::WaitForSingleObject(p r8, i ${PIPE_WAIT_MS}) i .r5'
  ${If} $5 == 0
    System::Call 'kernel32::GetExitCodeProcess(p r8, *i .r0)'
  ${Else}
    System::Call 'kernel32::TerminateProcess(p r8, i 1)'
  ${EndIf}
  System::Call 'kernel32::CloseHandle(p r8)'
FunctionEnd

; A silent install takes the password from its own standard input ("setup.exe /S < senha.txt" or
; a pipe), never from its command line; a console or nothing there means no password. Leaves the
; text, without its surrounding blanks, in $0, and in $1 "invalido" when what came was not a
; password this installer can pass on (not UTF-8, or too long).
Function ReadPasswordFromInput
  StrCpy $0 ""
  StrCpy $1 ""
  System::Call 'kernel32::GetStdHandle(i -10) p .r9'
  System::Call 'kernel32::GetFileType(p r9) i .r2'
  ${If} $2 != 1      ; FILE_TYPE_DISK
  ${AndIf} $2 != 3   ; FILE_TYPE_PIPE
    Return
  ${EndIf}
  ; Up to 4096 bytes, as the console itself reads, into a zeroed buffer one byte longer.
  System::Alloc 4097
  Pop $3
  StrCpy $4 0
  ${Do}
    IntOp $5 4096 - $4
    ${If} $5 <= 0
      ${Break}
    ${EndIf}
    IntOp $6 $3 + $4
    System::Call 'kernel32::ReadFile(p r9, p r6, i r5, *i .r7, p 0) i .r8'
    ${If} $8 == 0
    ${OrIf} $7 == 0
      ${Break}
    ${EndIf}
    IntOp $4 $4 + $7
  ${Loop}
  System::Call 'kernel32::MultiByteToWideChar(i 65001, i 0, p r3, i -1, w .r0, i ${NSIS_MAX_STRLEN}) i .r5'
  System::Call 'ntdll::RtlZeroMemory(p r3, p 4097)'
  System::Free $3
  ${If} $5 == 0
    StrCpy $0 ""
    ${If} $4 > 0
      StrCpy $1 "invalido"
    ${EndIf}
  ${EndIf}
  Push $0
  Call TrimBlanks
  Pop $0
FunctionEnd

; The text on the stack without blanks, tabs and line breaks at either end.
Function TrimBlanks
  Exch $R0
  Push $R1
  ${Do}
    StrCpy $R1 $R0 1
    Push $R1
    Call IsBlank
    Pop $R1
    ${If} $R1 != 1
      ${Break}
    ${EndIf}
    StrCpy $R0 $R0 "" 1
  ${Loop}
  ${Do}
    StrCpy $R1 $R0 1 -1
    Push $R1
    Call IsBlank
    Pop $R1
    ${If} $R1 != 1
      ${Break}
    ${EndIf}
    StrCpy $R0 $R0 -1
  ${Loop}
  Pop $R1
  Exch $R0
FunctionEnd

; 1 when the one character on the stack is a blank, a tab or a line break.
Function IsBlank
  Exch $R0
  Push $R1
  Push $R2
  Push $R3
  StrCpy $R1 "$\t"
  StrCpy $R2 "$\r"
  StrCpy $R3 "$\n"
  ${If} $R0 == " "
  ${OrIf} $R0 == $R1
  ${OrIf} $R0 == $R2
  ${OrIf} $R0 == $R3
    StrCpy $R0 1
  ${Else}
    StrCpy $R0 0
  ${EndIf}
  Pop $R3
  Pop $R2
  Pop $R1
  Exch $R0
FunctionEnd
