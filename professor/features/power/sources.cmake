target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/power.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/power.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/power.i18n.js)
