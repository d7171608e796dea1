set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/apps.cpp ${dir}/open_session.cpp ${dir}/urls.cpp)
list(APPEND AGENTE_TESTS ${dir}/open_test.cpp)
list(APPEND AGENTE_WIRE_TESTS ${dir}/proto_open_test.cpp)
