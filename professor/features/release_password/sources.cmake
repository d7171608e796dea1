target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/password_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/password_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/release_password.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/release_password.js)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/password_store_test.cpp
)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/release_password.i18n.js)
