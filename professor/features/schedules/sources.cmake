target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/schedule_store.cpp
  ${CMAKE_CURRENT_LIST_DIR}/schedules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/schedules_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/schedules_push.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/schedules.js)
