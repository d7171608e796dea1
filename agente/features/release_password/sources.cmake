set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/password_dialog.cpp ${dir}/release_password_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/password_dialog_test.cpp)
