set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/power_service.cpp ${dir}/power_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/power_test.cpp)
list(APPEND AGENTE_WIRE_TESTS ${dir}/proto_power_test.cpp)
