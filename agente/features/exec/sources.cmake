set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_PORTABLE ${dir}/exec_job.cpp)
list(APPEND AGENTE_LINKED ${dir}/exec_service.cpp)
list(APPEND AGENTE_TESTS ${dir}/exec_test.cpp)
