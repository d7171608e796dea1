target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/open.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/open.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/open.i18n.js)
