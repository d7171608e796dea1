target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/agent_stamp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bounded_poster.cpp
  ${CMAKE_CURRENT_LIST_DIR}/delayed_jobs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/file_transfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hello_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hub.cpp
  ${CMAKE_CURRENT_LIST_DIR}/known_machines.cpp
  ${CMAKE_CURRENT_LIST_DIR}/machines_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_id_limit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebook_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/bounded_poster_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/delayed_jobs_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hello_fields_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hub_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/known_machines_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/new_id_limit_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebook_writer_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/registry_test.cpp
)
