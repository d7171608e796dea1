# Each capability's folder, in the order of THE list in features.cpp, so that one line there is
# all a new capability adds outside its folder: registerReleasePassword(...) means the folder
# release_password/ and its sources.cmake.
target_sources(professor_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/features.cpp)
# Where the capabilities' parts stand in the panel: read by the shell before any capability's script.
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/layout.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/layout.i18n.js)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/feature_folders.cmake)
tavelo_feature_folders(professor_features ${CMAKE_CURRENT_LIST_DIR} "^  [a-zA-Z&= ]*register([A-Za-z]+)\\(context" CAMEL_CASE)
foreach(feature IN LISTS professor_features)
  include(${CMAKE_CURRENT_LIST_DIR}/${feature}/sources.cmake)
endforeach()
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/console_test.cpp
)
