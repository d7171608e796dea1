target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/send_api.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/files.js)
