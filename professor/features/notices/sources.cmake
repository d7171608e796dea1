target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/notices.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/notices.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/notices.i18n.js)
