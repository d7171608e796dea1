; The installers' languages, Brazilian Portuguese first (also the one shown when the system's
; language is none of the three), and their own texts. Included after the pages.
!insertmacro MUI_LANGUAGE "PortugueseBR"
!insertmacro MUI_LANGUAGE "Spanish"
!insertmacro MUI_LANGUAGE "English"

!macro TEXT name pt es en
  LangString ${name} ${LANG_PORTUGUESEBR} "${pt}"
  LangString ${name} ${LANG_SPANISH} "${es}"
  LangString ${name} ${LANG_ENGLISH} "${en}"
!macroend

!insertmacro TEXT TXT_NEED_ADMIN \
  "O instalador do Tavelo precisa de administrador. Clique nele com o botão direito e escolha “Executar como administrador”." \
  "El instalador de Tavelo necesita administrador. Haga clic derecho en él y elija “Ejecutar como administrador”." \
  "The Tavelo installer needs an administrator. Right-click it and choose “Run as administrator”."

; The notebook's installer.
!insertmacro TEXT TXT_NOTEBOOK_NAME "Tavelo (notebook)" "Tavelo (portátil)" "Tavelo (laptop)"
!insertmacro TEXT TXT_NO_CFG \
  "Falta o arquivo agente.cfg ao lado deste instalador, e sem ele o notebook não sabe a qual professor se ligar.$\r$\n$\r$\nNo computador do professor, abra o Tavelo uma vez; depois copie a pasta pacote-notebooks inteira (com o agente.cfg) e rode o instalador de dentro dela." \
  "Falta el archivo agente.cfg junto a este instalador, y sin él el portátil no sabe a qué profesor conectarse.$\r$\n$\r$\nEn el equipo del profesor, abra Tavelo una vez; luego copie la carpeta pacote-notebooks entera (con agente.cfg) y ejecute el instalador desde ella." \
  "The file agente.cfg is missing beside this installer, and without it the laptop does not know which teacher to connect to.$\r$\n$\r$\nOn the teacher's computer, open Tavelo once; then copy the whole pacote-notebooks folder (with agente.cfg) and run the installer from inside it."
!insertmacro TEXT TXT_SERVICE_FAILED \
  "O serviço Orbela não pôde ser registrado. O registro da instalação está em" \
  "No se pudo registrar el servicio Orbela. El registro de la instalación está en" \
  "The Orbela service could not be registered. The installation log is in"

; The teacher's installer.
!insertmacro TEXT TXT_PROFESSOR_NAME "Tavelo (professor)" "Tavelo (profesor)" "Tavelo (teacher)"
!insertmacro TEXT TXT_PASSWORD_TITLE "Senha de liberação da escola" "Contraseña de liberación de la escuela" "The school's release password"
!insertmacro TEXT TXT_PASSWORD_SUBTITLE \
  "Com ela, um professor ou técnico libera na hora as proteções de um notebook." \
  "Con ella, un profesor o técnico libera al momento las protecciones de un portátil." \
  "With it, a teacher or technician releases a laptop's protections on the spot."
!insertmacro TEXT TXT_PASSWORD_LABEL "Senha (pelo menos 6 caracteres):" "Contraseña (al menos 6 caracteres):" "Password (at least 6 characters):"
!insertmacro TEXT TXT_PASSWORD_CONFIRM "Repita a senha:" "Repita la contraseña:" "Repeat the password:"
!insertmacro TEXT TXT_PASSWORD_KEEP \
  "Já há uma senha gravada neste computador: deixe em branco para mantê-la." \
  "Ya hay una contraseña guardada en este equipo: déjela en blanco para mantenerla." \
  "A password is already stored on this computer: leave it blank to keep it."
!insertmacro TEXT TXT_PASSWORD_SHORT "A senha precisa ter pelo menos 6 caracteres." "La contraseña debe tener al menos 6 caracteres." "The password needs at least 6 characters."
!insertmacro TEXT TXT_PASSWORD_MISMATCH "As duas senhas não são iguais." "Las dos contraseñas no coinciden." "The two passwords differ."
!insertmacro TEXT TXT_PASSWORD_FAILED \
  "A senha não foi gravada. O motivo está em professor.log, na pasta" \
  "La contraseña no se guardó. El motivo está en professor.log, en la carpeta" \
  "The password was not stored. The reason is in professor.log, in the folder"
!insertmacro TEXT TXT_CLOSE_CONSOLE \
  "Feche o Tavelo (a janela do professor) e clique em Repetir." \
  "Cierre Tavelo (la ventana del profesor) y haga clic en Reintentar." \
  "Close Tavelo (the teacher's window) and click Retry."
!insertmacro TEXT TXT_REMOVE_DATA \
  "Apagar também os dados do professor (identidade, senha, nomes, registros, capturas e entregas)?$\r$\n$\r$\nSem a identidade, os notebooks já instalados não se ligam a um Tavelo instalado de novo: responda Não para uma reinstalação." \
  "¿Borrar también los datos del profesor (identidad, contraseña, nombres, registros, capturas y entregas)?$\r$\n$\r$\nSin la identidad, los portátiles ya instalados no se conectan a un Tavelo instalado de nuevo: responda No para una reinstalación." \
  "Also delete the teacher's data (identity, password, names, logs, screenshots and deliveries)?$\r$\n$\r$\nWithout the identity, laptops already installed do not connect to a reinstalled Tavelo: answer No for a reinstall."
