set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_PORTABLE ${dir}/help_request.cpp ${dir}/desktop_shortcut.cpp)
list(APPEND AGENTE_LINKED ${dir}/help_roles.cpp ${dir}/help_service.cpp ${dir}/help_button.cpp ${dir}/help_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/help_test.cpp)
