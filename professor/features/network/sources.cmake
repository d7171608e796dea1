target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/connection_kind.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region_api.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/connection_kind_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region_test.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/network.js ${CMAKE_CURRENT_LIST_DIR}/web/region.js
  ${CMAKE_CURRENT_LIST_DIR}/web/connection.js)
