# ipc's source files, listed once for the native tree and the Windows tree (cmake/windows).
# tavelo_ipc_sources: the portable files plus the socket calls of the OS being built for.
set(tavelo_ipc_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/conn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/socket.cpp
)
set(tavelo_ipc_posix_sources ${CMAKE_CURRENT_LIST_DIR}/socket_posix.cpp)
set(tavelo_ipc_win32_sources ${CMAKE_CURRENT_LIST_DIR}/socket_win32.cpp)

if(WIN32)
  set(tavelo_ipc_sources ${tavelo_ipc_portable_sources} ${tavelo_ipc_win32_sources})
else()
  set(tavelo_ipc_sources ${tavelo_ipc_portable_sources} ${tavelo_ipc_posix_sources})
endif()
