target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/site_entries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sites.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sites_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sites_push.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sites_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sites_text.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/sites_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/sites.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/sites.i18n.js)
