target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/fan_out.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hub.cpp
  ${CMAKE_CURRENT_LIST_DIR}/known_machines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry.cpp
)
