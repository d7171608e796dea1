set(dir ${CMAKE_CURRENT_LIST_DIR})
# The planner, its executor and the policy engine need no console link.
list(APPEND AGENTE_PORTABLE
  ${dir}/password_gate.cpp
  ${dir}/policy_engine.cpp
  ${dir}/policy_store.cpp
  ${dir}/protection_items.cpp
  ${dir}/protection_plan.cpp
  ${dir}/protection_steps.cpp
  ${dir}/wallpaper_files.cpp
)
list(APPEND AGENTE_LINKED ${dir}/password_check.cpp ${dir}/protections_service.cpp ${dir}/protections_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/protections_plan_test.cpp ${dir}/protections_test.cpp)
# The steps against the Windows registry, run under Wine with the platform's contract tests (the
# stand-in's run is protections_plan_test.cpp).
list(APPEND AGENTE_PLATFORM_TESTS_WIN32 ${dir}/protections_registry_test.cpp ${dir}/protection_items.cpp
  ${dir}/protection_plan.cpp ${dir}/protection_steps.cpp)
