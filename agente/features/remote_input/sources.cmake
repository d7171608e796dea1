set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/keys.cpp ${dir}/pointer.cpp ${dir}/remote_input_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/remote_input_test.cpp)
list(APPEND AGENTE_WIRE_TESTS ${dir}/proto_remote_input_test.cpp)
