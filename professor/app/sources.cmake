target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/addresses.cpp
  ${CMAKE_CURRENT_LIST_DIR}/console.cpp
  ${CMAKE_CURRENT_LIST_DIR}/identity.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kernels.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebook_package.cpp
  ${CMAKE_CURRENT_LIST_DIR}/options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_key_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_description.cpp
)
# The system touches of the OS being built for, and their tests.
if(WIN32)
  target_sources(professor_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/console_os_win32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/adapters_win32.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shell_link_win32.cpp
  )
  set(PROFESSOR_OS_TESTS ${CMAKE_CURRENT_LIST_DIR}/console_os_win32_test.cpp ${CMAKE_CURRENT_LIST_DIR}/secrets_win32_test.cpp)
else()
  target_sources(professor_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/console_os_linux.cpp
    ${CMAKE_CURRENT_LIST_DIR}/desktop_entry.cpp
  )
  set(PROFESSOR_OS_TESTS ${CMAKE_CURRENT_LIST_DIR}/desktop_entry_test.cpp)
endif()
# The tests of the start-up kernels that the Windows tree also runs under Wine.
set(PROFESSOR_APP_TESTS
  ${PROFESSOR_OS_TESTS}
  ${CMAKE_CURRENT_LIST_DIR}/addresses_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/identity_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/notebook_package_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_key_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows_description_test.cpp
)
list(APPEND PROFESSOR_UNIT_TESTS ${PROFESSOR_APP_TESTS})
