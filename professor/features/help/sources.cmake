target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/help.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/help_test.cpp
)
