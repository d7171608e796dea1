target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/remote_input.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/remote_input.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/remote_input.i18n.js)
