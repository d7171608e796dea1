target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/projection.cpp
  ${CMAKE_CURRENT_LIST_DIR}/projection_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/projector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/relay_pace.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/projection_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/projection.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/projection.i18n.js)
