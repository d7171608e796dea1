target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/windows_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/windows.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/windows.i18n.js)
