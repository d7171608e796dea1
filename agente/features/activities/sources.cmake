set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED
  ${dir}/activities_session.cpp
  ${dir}/activity_form.cpp
  ${dir}/activity_windows.cpp
  ${dir}/chat_history.cpp
)
list(APPEND AGENTE_TESTS ${dir}/activities_test.cpp)
