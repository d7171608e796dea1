set(dir ${CMAKE_CURRENT_LIST_DIR})
# The folders and the deliveries work through the platform layer: they build for Windows too.
list(APPEND AGENTE_PORTABLE
  ${dir}/outbox.cpp
  ${dir}/upload_sender.cpp
  ${dir}/user_folders.cpp
)
list(APPEND AGENTE_LINKED ${dir}/files_session.cpp ${dir}/tray_files.cpp)
list(APPEND AGENTE_TESTS ${dir}/files_test.cpp)
