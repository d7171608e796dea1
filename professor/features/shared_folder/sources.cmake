target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/shared_folder.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/shared_folder_test.cpp
)
