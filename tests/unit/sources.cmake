# The kernel tests that build for every OS: the local channel's framing and sockets, and the wire
# record with each feature's readers and writers. The native tree runs them in unit_tests, the
# Windows tree (cmake/windows) in kernel_win32_tests under Wine.
set(dir ${CMAKE_CURRENT_LIST_DIR})
set(TAVELO_PORTABLE_KERNEL_TESTS
  ${dir}/base_file_names_test.cpp
  ${dir}/ipc_test.cpp
  ${dir}/proto_test.cpp
  ${dir}/proto_audio_test.cpp
  ${dir}/proto_block_test.cpp
  ${dir}/proto_exec_test.cpp
  ${dir}/proto_help_test.cpp
  ${dir}/proto_network_test.cpp
  ${dir}/proto_notices_test.cpp
  ${dir}/proto_open_test.cpp
  ${dir}/proto_power_test.cpp
  ${dir}/proto_remote_input_test.cpp
  ${dir}/proto_screens_test.cpp
  ${dir}/proto_session_report_test.cpp
  ${dir}/proto_sites_test.cpp
  ${dir}/proto_toast_test.cpp
  ${dir}/proto_wallpaper_test.cpp
  ${dir}/proto_windows_test.cpp
)
