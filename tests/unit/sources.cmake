# The kernel tests that build for every OS: the local channel's framing and sockets, the wire
# record, and each capability's readers and writers (their tests sit in the capability's folder,
# AGENTE_WIRE_TESTS, so agente/sources.cmake is read first). The native tree runs them in
# unit_tests, the Windows tree (cmake/windows) in kernel_win32_tests under Wine; the capabilities'
# tests find proto_wire_cases.h through this folder.
set(dir ${CMAKE_CURRENT_LIST_DIR})
set(TAVELO_PORTABLE_KERNEL_TESTS
  ${dir}/base_file_names_test.cpp
  ${dir}/ipc_test.cpp
  ${dir}/proto_test.cpp
  ${AGENTE_WIRE_TESTS}
  ${dir}/proto_session_report_test.cpp
  ${dir}/proto_toast_test.cpp
)
