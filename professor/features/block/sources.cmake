target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/block.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/block.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/block.i18n.js)
