# proto's source files (all portable), listed once for the native tree and the Windows tree.
set(tavelo_proto_sources
  ${CMAKE_CURRENT_LIST_DIR}/msg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/agent_id.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version.cpp
  ${CMAKE_CURRENT_LIST_DIR}/session_report.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toast.cpp
  # typed readers and writers of the features that give the one-letter fields a meaning
  ${CMAKE_CURRENT_LIST_DIR}/activities.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio.cpp
  ${CMAKE_CURRENT_LIST_DIR}/block.cpp
  ${CMAKE_CURRENT_LIST_DIR}/exec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/help.cpp
  ${CMAKE_CURRENT_LIST_DIR}/network.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open.cpp
  ${CMAKE_CURRENT_LIST_DIR}/power.cpp
  ${CMAKE_CURRENT_LIST_DIR}/protections.cpp
  ${CMAKE_CURRENT_LIST_DIR}/remote_input.cpp
  ${CMAKE_CURRENT_LIST_DIR}/schedules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/share.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sites.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wallpaper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows.cpp
)
