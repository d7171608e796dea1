target_sources(professor_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/card_fields.cpp
  ${CMAKE_CURRENT_LIST_DIR}/cmd_api.cpp
  ${CMAKE_CURRENT_LIST_DIR}/open_codes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/page.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_key.cpp
  ${CMAKE_CURRENT_LIST_DIR}/router.cpp
  ${CMAKE_CURRENT_LIST_DIR}/static_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/usage.cpp
)
# The page shell and the scripts every capability builds on (index.html places the capabilities'
# scripts where it says @PROFESSOR_FEATURE_SCRIPTS@), and the page shown to a caller without the key.
set(PROFESSOR_PAGE ${CMAKE_CURRENT_LIST_DIR}/web/index.html)
# The translation engine (served as i18n.js once the capabilities' texts are merged in) and the
# translations of the page shell, its scripts and the console's own refusals.
set(PROFESSOR_I18N_ENGINE ${CMAKE_CURRENT_LIST_DIR}/web/i18n.js)
professor_page_texts(${CMAKE_CURRENT_LIST_DIR}/web/panel.i18n.js)
list(APPEND PROFESSOR_WEB_FILES
  ${CMAKE_CURRENT_LIST_DIR}/web/no_key.html
  ${CMAKE_CURRENT_LIST_DIR}/web/panel.css
  ${CMAKE_CURRENT_LIST_DIR}/web/util.js
  ${CMAKE_CURRENT_LIST_DIR}/web/registry.js
  ${CMAKE_CURRENT_LIST_DIR}/web/icons.js
  ${CMAKE_CURRENT_LIST_DIR}/web/ui.js
  ${CMAKE_CURRENT_LIST_DIR}/web/tips.js
  ${CMAKE_CURRENT_LIST_DIR}/web/target.js
  ${CMAKE_CURRENT_LIST_DIR}/web/toolbar.js
  ${CMAKE_CURRENT_LIST_DIR}/web/cards.js
  ${CMAKE_CURRENT_LIST_DIR}/web/announcements.js
  ${CMAKE_CURRENT_LIST_DIR}/web/grid.js
  ${CMAKE_CURRENT_LIST_DIR}/web/menu.js
  ${CMAKE_CURRENT_LIST_DIR}/web/demo.js
  ${CMAKE_CURRENT_LIST_DIR}/web/start.js
)
list(APPEND PROFESSOR_UNIT_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/cmd_api_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/panel_key_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/router_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/static_file_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/usage_test.cpp
)
