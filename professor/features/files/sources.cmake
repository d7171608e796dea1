target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/deliveries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/deliveries_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/incoming_upload.cpp
  ${CMAKE_CURRENT_LIST_DIR}/send_api.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/files_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/files.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/files.i18n.js)
