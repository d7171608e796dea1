target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/windows_test.cpp
)
