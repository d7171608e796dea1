target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/audio.cpp
)
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/audio.js)
