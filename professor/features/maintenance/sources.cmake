# The panel's side only: the jobs run on the notebooks through the console's file sending and
# remote commands.
professor_page_scripts(
  ${CMAKE_CURRENT_LIST_DIR}/web/remote_job.js
  ${CMAKE_CURRENT_LIST_DIR}/web/install_script.js
  ${CMAKE_CURRENT_LIST_DIR}/web/cleanup_scripts.js
  ${CMAKE_CURRENT_LIST_DIR}/web/install.js
  ${CMAKE_CURRENT_LIST_DIR}/web/cleanup.js
)
