set(dir ${CMAKE_CURRENT_LIST_DIR})
# The collection runs through the platform's processes and needs no console link.
list(APPEND AGENTE_PORTABLE ${dir}/inventory_collect.cpp)
list(APPEND AGENTE_LINKED ${dir}/inventory_service.cpp)
list(APPEND AGENTE_TESTS ${dir}/inventory_test.cpp)
