# base's source files, listed once for the native tree and the Windows tree (cmake/windows).
# tavelo_base_sources: the portable files plus the ones of the OS being built for.
set(tavelo_base_portable_sources
  ${CMAKE_CURRENT_LIST_DIR}/file_names.cpp
  ${CMAKE_CURRENT_LIST_DIR}/files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/flags.cpp
  ${CMAKE_CURRENT_LIST_DIR}/json.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/secret_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/log_writer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/strings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/url.cpp
  ${CMAKE_CURRENT_LIST_DIR}/utf8.cpp
)
set(tavelo_base_posix_sources
  ${CMAKE_CURRENT_LIST_DIR}/files_posix.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_time_posix.cpp
)
set(tavelo_base_win32_sources
  ${CMAKE_CURRENT_LIST_DIR}/files_win32.cpp
  ${CMAKE_CURRENT_LIST_DIR}/local_time_win32.cpp
)
# The crypto helpers over OpenSSL (native tree), and over Windows' CNG (Windows tree).
set(tavelo_base_openssl_sources ${CMAKE_CURRENT_LIST_DIR}/crypto_openssl.cpp)
set(tavelo_base_cng_sources ${CMAKE_CURRENT_LIST_DIR}/crypto_cng.cpp)

if(WIN32)
  set(tavelo_base_sources ${tavelo_base_portable_sources} ${tavelo_base_win32_sources})
else()
  set(tavelo_base_sources ${tavelo_base_portable_sources} ${tavelo_base_posix_sources})
endif()
