set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_PORTABLE
  ${dir}/adapter_choice.cpp
  ${dir}/addresses.cpp
  ${dir}/console_search.cpp
  ${dir}/config.cpp
  ${dir}/helper_frames.cpp
  ${dir}/identity.cpp
  ${dir}/launcher.cpp
  ${dir}/options.cpp
  ${dir}/reconnect.cpp
  ${dir}/roles.cpp
  ${dir}/secret_files.cpp
  ${dir}/session_user.cpp
)
list(APPEND AGENTE_LINKED
  ${dir}/client_threads.cpp
  ${dir}/command_table.cpp
  ${dir}/console_session.cpp
  ${dir}/local_channel.cpp
  ${dir}/service.cpp
  ${dir}/unproven_clients.cpp
)
list(APPEND AGENTE_TESTS ${dir}/tests/adapter_choice_test.cpp ${dir}/tests/console_search_test.cpp ${dir}/tests/command_table_test.cpp ${dir}/tests/helper_frames_test.cpp ${dir}/tests/launcher_test.cpp ${dir}/tests/roles_test.cpp ${dir}/tests/service_test.cpp ${dir}/tests/service_state_test.cpp)
