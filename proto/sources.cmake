# proto's source files (all portable), listed once for the native tree and the Windows tree.
set(tavelo_proto_sources
  ${CMAKE_CURRENT_LIST_DIR}/msg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/version.cpp
)
