set(dir ${CMAKE_CURRENT_LIST_DIR})
# The planner and its executor need no console link.
list(APPEND AGENTE_PORTABLE
  ${dir}/hosts_section.cpp
  ${dir}/policy_values.cpp
  ${dir}/sites_enforcer.cpp
  ${dir}/sites_plan.cpp
  ${dir}/sites_text.cpp
  ${dir}/system_tools.cpp
)
list(APPEND AGENTE_LINKED ${dir}/sites_service.cpp ${dir}/sites_session.cpp)
list(APPEND AGENTE_TESTS ${dir}/sites_test.cpp)
list(APPEND AGENTE_WIRE_TESTS ${dir}/proto_sites_test.cpp)
# The owned policy values against the Windows registry, run under Wine with the platform's
# contract tests (the Windows tree reads every list; the stand-in's run is sites_test.cpp).
list(APPEND AGENTE_PLATFORM_TESTS_WIN32 ${dir}/policy_values_registry_test.cpp ${dir}/policy_values.cpp)
