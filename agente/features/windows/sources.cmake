set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/window_list.cpp ${dir}/windows_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/windows_test.cpp)
list(APPEND AGENTE_WIRE_TESTS ${dir}/proto_windows_test.cpp)
