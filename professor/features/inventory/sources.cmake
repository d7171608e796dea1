target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/inventory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory_book.cpp
  ${CMAKE_CURRENT_LIST_DIR}/inventory_file.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/inventory_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/inventory.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/inventory.i18n.js)
