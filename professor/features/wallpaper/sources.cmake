target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/wallpaper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wallpaper_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wallpaper_push.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wallpaper_store.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/wallpaper.js)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/wallpaper_test.cpp
)
