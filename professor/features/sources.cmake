# Each capability's folder, in the order of THE list in features.cpp, so that one line there is
# all a new capability adds outside its folder: registerReleasePassword(...) means the folder
# release_password/ and its sources.cmake.
target_sources(professor_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/features.cpp)
# Where the capabilities' parts stand in the panel: read by the shell before any capability's script.
professor_page_scripts(${CMAKE_CURRENT_LIST_DIR}/web/layout.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/layout.i18n.js)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/features.cpp)
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/features.cpp registrations REGEX "^  [a-zA-Z&= ]*register[A-Za-z]+\\(context")
foreach(line IN LISTS registrations)
  string(REGEX REPLACE ".*register([A-Za-z]+)\\(.*" "\\1" feature "${line}")
  string(REGEX REPLACE "([a-z])([A-Z])" "\\1_\\2" feature "${feature}")
  string(TOLOWER "${feature}" feature)
  if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/${feature}/sources.cmake)
    message(FATAL_ERROR "features.cpp registers ${feature}, but features/${feature}/sources.cmake is missing")
  endif()
  include(${CMAKE_CURRENT_LIST_DIR}/${feature}/sources.cmake)
endforeach()
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/console_test.cpp
)
