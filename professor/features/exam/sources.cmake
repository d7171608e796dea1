target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/exam.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exam_addresses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exam_mode.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/exam_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/exam.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/exam.i18n.js)
