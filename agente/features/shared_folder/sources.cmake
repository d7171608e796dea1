set(dir ${CMAKE_CURRENT_LIST_DIR})
# The mirror's rules work through the file system only and need no console link.
list(APPEND AGENTE_PORTABLE ${dir}/mirror_state.cpp ${dir}/shared_mirror.cpp)
list(APPEND AGENTE_LINKED ${dir}/shared_folder_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/shared_folder_test.cpp)
