set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/agenda.cpp ${dir}/newest_list.cpp ${dir}/occurrences.cpp ${dir}/routine_close.cpp
     ${dir}/schedule_list.cpp ${dir}/schedules_service.cpp ${dir}/schedules_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/schedules_test.cpp)
