target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/network.cpp
  ${CMAKE_CURRENT_LIST_DIR}/region.cpp
)
