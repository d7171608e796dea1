set(dir ${CMAKE_CURRENT_LIST_DIR})
list(APPEND AGENTE_LINKED
  ${dir}/helper.cpp
  ${dir}/incoming_files.cpp
  ${dir}/run_helper.cpp
  ${dir}/task_runner.cpp
  ${dir}/toast.cpp
  ${dir}/toasts.cpp
  ${dir}/tray.cpp
  ${dir}/tray_promotion.cpp
)
list(APPEND AGENTE_TESTS ${dir}/tests/file_receiver_test.cpp ${dir}/tests/helper_test.cpp ${dir}/tests/task_runner_test.cpp ${dir}/tests/texts_test.cpp ${dir}/tests/toast_test.cpp ${dir}/tests/tray_promotion_test.cpp)
# The texts in the notebook's language and a destination's receiver need no console link.
list(APPEND AGENTE_PORTABLE ${dir}/file_receiver.cpp ${dir}/texts.cpp)
