set(dir ${CMAKE_CURRENT_LIST_DIR})
# The windows' models and their registry need no console link.
list(APPEND AGENTE_PORTABLE
  ${dir}/activity_form.cpp
  ${dir}/activity_windows.cpp
  ${dir}/chat_history.cpp
)
list(APPEND AGENTE_LINKED ${dir}/activities_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/activities_test.cpp)
# The window under Wine, with the platform's tests (the stand-in's run is activities_test.cpp).
list(APPEND AGENTE_PLATFORM_TESTS_WIN32 ${dir}/activities_win32_test.cpp ${dir}/activity_form.cpp ${dir}/activity_windows.cpp)
