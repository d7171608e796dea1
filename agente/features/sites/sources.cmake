set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED
  ${dir}/hosts_section.cpp
  ${dir}/policy_values.cpp
  ${dir}/sites_enforcer.cpp
  ${dir}/sites_plan.cpp
  ${dir}/sites_service.cpp
  ${dir}/sites_session.cpp
  ${dir}/sites_text.cpp
  ${dir}/system_tools.cpp
)
list(APPEND AGENTE_TESTS ${dir}/sites_test.cpp)
