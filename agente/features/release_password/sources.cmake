set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/release_password_session.cpp)
