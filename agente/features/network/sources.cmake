set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/network_service.cpp ${dir}/setserver.cpp)
list(APPEND AGENTE_TESTS ${dir}/network_test.cpp)
list(APPEND AGENTE_WIRE_TESTS ${dir}/proto_network_test.cpp)
