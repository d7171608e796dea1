target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/activities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/activity_room.cpp
  ${CMAKE_CURRENT_LIST_DIR}/activity_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/awaited_answers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/chat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/poll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/roll_call.cpp
  ${CMAKE_CURRENT_LIST_DIR}/roll_call_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/snapshot_saver.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/activities_test.cpp
)
professor_page_scripts(
  ${CMAKE_CURRENT_LIST_DIR}/web/dialog_kit.js
  ${CMAKE_CURRENT_LIST_DIR}/web/roll_call.js
  ${CMAKE_CURRENT_LIST_DIR}/web/poll.js
  ${CMAKE_CURRENT_LIST_DIR}/web/chat.js
)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/activities.i18n.js)
