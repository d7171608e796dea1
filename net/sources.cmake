# net's source files. The native tree builds all of it over OpenSSL; the Windows tree builds the
# client over Schannel (the system's TLS), with Asio and Beast compiled without their SSL part.
set(tavelo_net_sources
  ${CMAKE_CURRENT_LIST_DIR}/asio_impl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ws_conn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/admission.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ws_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ws_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tls_client_openssl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/https_client_openssl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_message.cpp
  ${CMAKE_CURRENT_LIST_DIR}/request_reading.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_server.cpp
  ${CMAKE_CURRENT_LIST_DIR}/http_client.cpp
)
# The HTTPS client's trusted roots come from the system it runs on.
if(WIN32)
  list(APPEND tavelo_net_sources ${CMAKE_CURRENT_LIST_DIR}/https_trust_win32.cpp)
else()
  list(APPEND tavelo_net_sources ${CMAKE_CURRENT_LIST_DIR}/https_trust_posix.cpp)
endif()
set(tavelo_net_windows_client_sources
  ${CMAKE_CURRENT_LIST_DIR}/asio_impl_plain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ws_conn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ws_client.cpp
  ${CMAKE_CURRENT_LIST_DIR}/schannel_session.cpp
  ${CMAKE_CURRENT_LIST_DIR}/schannel_stream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tls_client_schannel.cpp
)
