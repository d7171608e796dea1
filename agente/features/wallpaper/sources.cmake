set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED ${dir}/picture_receiver.cpp ${dir}/wallpaper_service.cpp ${dir}/wallpaper_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/wallpaper_test.cpp)
list(APPEND AGENTE_WIRE_TESTS ${dir}/proto_wallpaper_test.cpp)
