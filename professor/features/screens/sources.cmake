target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/capture_mode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/frames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/offline_frames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screenshots.cpp
)
professor_page_scripts(
  ${CMAKE_CURRENT_LIST_DIR}/web/frames.js
  ${CMAKE_CURRENT_LIST_DIR}/web/demo.js
  ${CMAKE_CURRENT_LIST_DIR}/web/screenshots.js
  ${CMAKE_CURRENT_LIST_DIR}/web/recording.js
  ${CMAKE_CURRENT_LIST_DIR}/web/live_view.js
  ${CMAKE_CURRENT_LIST_DIR}/web/card_frame.js
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/offline_frames_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screenshots_test.cpp
)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/screens.i18n.js)
