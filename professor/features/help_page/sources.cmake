target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/help_page.cpp
)
# The help page is a document of its own; the panel's links into it are a page script.
list(APPEND PROFESSOR_WEB_FILES
  ${CMAKE_CURRENT_LIST_DIR}/web/ajuda.html
  ${CMAKE_CURRENT_LIST_DIR}/web/ajuda.css
  ${CMAKE_CURRENT_LIST_DIR}/web/ajuda.js
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/help_page.js)
