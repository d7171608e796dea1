target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/display_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebook_edits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebook_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebooks.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/display_names_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebook_edits_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebook_list_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/notebooks.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/notebooks.i18n.js)
