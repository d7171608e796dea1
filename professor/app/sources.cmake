target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/addresses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console_os_linux.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebook_package.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_key_file.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/addresses_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop_entry_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/identity_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebook_package_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_key_file_test.cpp
)
