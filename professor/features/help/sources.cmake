target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/help.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/help_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/help.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/help.i18n.js)
