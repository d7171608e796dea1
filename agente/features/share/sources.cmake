set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_PORTABLE ${dir}/viewer.cpp ${dir}/viewer_model.cpp)
list(APPEND AGENTE_LINKED ${dir}/share_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/share_test.cpp)
