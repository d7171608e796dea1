target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/volume_limit.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/audio.js)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/volume_limit_test.cpp
)
