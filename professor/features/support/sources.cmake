target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/log_tail.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/support_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/technical_report.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/support_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/support.js)
