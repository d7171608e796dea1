# The console for Windows: the same sources as the native build, over OpenSSL cross-built for
# MinGW from Debian's source package (scripts/openssl-mingw, once per build tree).
set(TAVELO_OPENSSL ${CMAKE_BINARY_DIR}/openssl/install)
if(NOT EXISTS ${TAVELO_OPENSSL}/lib64/libssl.a)
  message(STATUS "Building OpenSSL for MinGW (first configure of this tree only)")
  execute_process(COMMAND ${TAVELO_ROOT}/scripts/openssl-mingw ${CMAKE_BINARY_DIR} RESULT_VARIABLE openssl_status)
  if(NOT openssl_status EQUAL 0)
    message(FATAL_ERROR "scripts/openssl-mingw failed: see ${CMAKE_BINARY_DIR}/openssl/")
  endif()
endif()
add_library(OpenSSL::Crypto STATIC IMPORTED)
set_target_properties(OpenSSL::Crypto PROPERTIES
  IMPORTED_LOCATION ${TAVELO_OPENSSL}/lib64/libcrypto.a
  INTERFACE_INCLUDE_DIRECTORIES ${TAVELO_OPENSSL}/include
  INTERFACE_LINK_LIBRARIES "ws2_32;crypt32;gdi32;user32;advapi32")
add_library(OpenSSL::SSL STATIC IMPORTED)
set_target_properties(OpenSSL::SSL PROPERTIES
  IMPORTED_LOCATION ${TAVELO_OPENSSL}/lib64/libssl.a
  INTERFACE_LINK_LIBRARIES OpenSSL::Crypto)

# The console's network layer: the TLS servers over OpenSSL, as on Linux.
tavelo_net_library(tavelo_net ${tavelo_net_sources})
target_link_libraries(tavelo_net PUBLIC OpenSSL::SSL)

# The console's own tree; its system touches are the Windows ones (professor/app/sources.cmake).
add_subdirectory(${TAVELO_ROOT}/professor ${CMAKE_BINARY_DIR}/professor)
# Its system touches share the agent's Windows text helpers (UTF-16, command-line quoting).
add_library(win32_text STATIC ${TAVELO_ROOT}/agente/platform/win32/wide.cpp
  ${TAVELO_ROOT}/agente/platform/win32/command_line.cpp)
target_include_directories(win32_text PUBLIC ${TAVELO_ROOT})
target_link_libraries(professor_core PUBLIC win32_text iphlpapi ole32 oleaut32 shell32 uuid ws2_32)
# A console program: the panel's address with its key goes to standard output, the installer's
# -senha-stdin reads standard input, and its window is the teacher's sign that the console runs
# (the shortcuts start it minimised; closing the window ends it).
