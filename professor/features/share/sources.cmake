target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/share.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/viewer_stage.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/share_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/share.js ${CMAKE_CURRENT_LIST_DIR}/web/annotate.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/share.i18n.js)
