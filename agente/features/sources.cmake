# The feature list itself, then each capability's own sources.cmake, in the order of THE list in
# features.cpp: block::registerService(...) means the folder block/ and its sources.cmake.
list(APPEND AGENTE_LINKED ${CMAKE_CURRENT_LIST_DIR}/features.cpp)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/feature_folders.cmake)
tavelo_feature_folders(agente_features ${CMAKE_CURRENT_LIST_DIR} "[ =(]([a-z_]+)::register[A-Z][a-z]*\\(")
foreach(feature IN LISTS agente_features)
  include(${CMAKE_CURRENT_LIST_DIR}/${feature}/sources.cmake)
endforeach()
# The list as a whole: one owner per key.
list(APPEND AGENTE_TESTS ${CMAKE_CURRENT_LIST_DIR}/features_test.cpp ${CMAKE_CURRENT_LIST_DIR}/tray_test.cpp)
