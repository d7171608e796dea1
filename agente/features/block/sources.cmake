set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/block_screen.cpp ${dir}/block_service.cpp ${dir}/block_session.cpp ${dir}/block_state.cpp)
list(APPEND AGENTE_TESTS ${dir}/block_test.cpp)
list(APPEND AGENTE_WIRE_TESTS ${dir}/proto_block_test.cpp)
