target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/protections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protections_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protections_push.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protections_store.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/protections.js)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/protections_test.cpp
)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/protections.i18n.js)
