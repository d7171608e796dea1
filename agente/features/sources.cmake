# The feature list itself, then every capability's own sources.cmake.
list(APPEND AGENTE_LINKED ${CMAKE_CURRENT_LIST_DIR}/features.cpp)
file(GLOB agente_feature_lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/sources.cmake)
list(SORT agente_feature_lists)
foreach(feature_list IN LISTS agente_feature_lists)
  include(${feature_list})
endforeach()
# The list as a whole: one owner per key.
list(APPEND AGENTE_TESTS ${CMAKE_CURRENT_LIST_DIR}/features_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tray_test.cpp)
