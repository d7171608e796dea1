target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/exec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exec_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exec_jobs.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/exec_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/exec.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/exec.i18n.js)
