set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/notice.cpp ${dir}/notices_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/notices_test.cpp)
list(APPEND AGENTE_WIRE_TESTS ${dir}/proto_notices_test.cpp)
