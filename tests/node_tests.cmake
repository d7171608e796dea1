# One ctest per Node test file of the calling folder (every *.test.js, found anew when files come
# or go), named and labelled <label>.<stem> / <label>, run by Node's test runner with ENVIRONMENT;
# RUN_SERIAL for tests that need the machine to themselves.
function(tavelo_add_node_tests label)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "RUN_SERIAL" "TIMEOUT" "ENVIRONMENT")
  file(GLOB files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*.test.js)
  foreach(file IN LISTS files)
    string(REGEX REPLACE "\\.test\\.js$" "" stem "${file}")
    add_test(NAME ${label}.${stem}
      COMMAND ${NODE_EXECUTABLE} --test ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    set_tests_properties(${label}.${stem} PROPERTIES
      ENVIRONMENT "${ARG_ENVIRONMENT}"
      TIMEOUT ${ARG_TIMEOUT}
      LABELS ${label})
    if(ARG_RUN_SERIAL)
      set_tests_properties(${label}.${stem} PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
endfunction()
