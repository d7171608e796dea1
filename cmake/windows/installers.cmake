# The installers (installer/*.nsi), made by NSIS's makensis once agente.exe and professor.exe are
# built: the notebook's first, since the teacher's carries it in its notebook package.
find_program(MAKENSIS makensis)
if(NOT MAKENSIS)
  message(WARNING "makensis not found (scripts/setup installs nsis): no installers")
  return()
endif()

file(STRINGS ${TAVELO_ROOT}/proto/version.h version_line REGEX "kAgentVersion = \"[0-9.]+\"")
string(REGEX MATCH "[0-9.]+" TAVELO_VERSION "${version_line}")

set(installer_dir ${TAVELO_ROOT}/installer)
set(installer_shared ${installer_dir}/common.nsh ${installer_dir}/texts.nsh)
set(notebook_setup ${CMAKE_BINARY_DIR}/installer/tavelo-notebook-setup.exe)
set(professor_setup ${CMAKE_BINARY_DIR}/installer/tavelo-professor-setup.exe)
set(makensis_flags -V2 -WX -INPUTCHARSET UTF8 -DVERSION=${TAVELO_VERSION})

add_custom_command(OUTPUT ${notebook_setup}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/installer
  COMMAND ${MAKENSIS} ${makensis_flags} -DOUT=${notebook_setup} -DAGENTE_EXE=$<TARGET_FILE:agente>
          ${installer_dir}/notebook.nsi
  DEPENDS agente ${installer_shared} ${installer_dir}/service.nsh ${installer_dir}/notebook.nsi
  COMMENT "makensis: tavelo-notebook-setup.exe"
  VERBATIM)
add_custom_command(OUTPUT ${professor_setup}
  COMMAND ${MAKENSIS} ${makensis_flags} -DOUT=${professor_setup} -DPROFESSOR_EXE=$<TARGET_FILE:professor>
          -DAGENTE_EXE=$<TARGET_FILE:agente> -DNOTEBOOK_SETUP=${notebook_setup} ${installer_dir}/professor.nsi
  DEPENDS professor agente ${notebook_setup} ${installer_shared} ${installer_dir}/password_pipe.nsh
          ${installer_dir}/professor.nsi ${installer_dir}/instalar.cmd
  COMMENT "makensis: tavelo-professor-setup.exe"
  VERBATIM)
add_custom_target(installers ALL DEPENDS ${notebook_setup} ${professor_setup})
