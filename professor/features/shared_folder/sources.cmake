target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/contributed_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hub_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shared_folder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shared_hub.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/shared_folder_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/shared_folder.js)
