target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
)
