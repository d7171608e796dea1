set(dir ${CMAKE_CURRENT_LIST_DIR})
# The folders and the deliveries work through the platform layer and need no console link.
list(APPEND AGENTE_PORTABLE
  ${dir}/outbox.cpp
  ${dir}/upload_sender.cpp
  ${dir}/user_folders.cpp
)
list(APPEND AGENTE_LINKED ${dir}/files_session.cpp ${dir}/tray_files.cpp)
list(APPEND AGENTE_TESTS ${dir}/files_test.cpp)
