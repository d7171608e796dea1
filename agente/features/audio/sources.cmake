set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/audio_service.cpp ${dir}/audio_session.cpp ${dir}/volume.cpp ${dir}/volume_limiter.cpp)
list(APPEND AGENTE_TESTS ${dir}/audio_test.cpp ${dir}/volume_limiter_test.cpp)
list(APPEND AGENTE_WIRE_TESTS ${dir}/proto_audio_test.cpp)
