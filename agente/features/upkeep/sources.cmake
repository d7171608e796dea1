set(dir ${CMAKE_CURRENT_LIST_DIR})
# The undo's planner and runner and the sweep work through the platform layer and need no
# console link; the entry check is written once per system.
list(APPEND AGENTE_PORTABLE ${dir}/desktop_icons.cpp ${dir}/large_downloads.cpp ${dir}/loaded_profiles.cpp ${dir}/lock_undo.cpp
  ${dir}/machine_upkeep.cpp ${dir}/shell_keeper.cpp ${dir}/undo_plan.cpp)
list(APPEND AGENTE_LINUX ${dir}/entry_kind_posix.cpp)
list(APPEND AGENTE_WINDOWS ${dir}/entry_kind_win32.cpp)
list(APPEND AGENTE_LINKED ${dir}/admin_recheck.cpp ${dir}/upkeep_roles.cpp ${dir}/upkeep_service.cpp ${dir}/upkeep_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/admin_recheck_test.cpp ${dir}/desktop_icons_test.cpp ${dir}/shell_keeper_test.cpp ${dir}/upkeep_test.cpp)
# The undo against the Windows registry, the sweep on its file calls and the desktop icon switch
# on real windows, run under Wine with the platform's contract tests.
list(APPEND AGENTE_PLATFORM_TESTS_WIN32 ${dir}/desktop_icons_win32_test.cpp ${dir}/lock_undo_registry_test.cpp ${dir}/large_downloads_win32_test.cpp
  ${dir}/entry_kind_win32.cpp)
