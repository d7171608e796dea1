set(dir ${CMAKE_CURRENT_LIST_DIR})
set(AGENTE_PLATFORM_COMMON ${dir}/registry_path.cpp ${dir}/system_clock.cpp)
set(AGENTE_PLATFORM_SIM
  ${dir}/sim/desktop_picture.cpp
  ${dir}/sim/desktop_scene.cpp
  ${dir}/sim/journal.cpp
  ${dir}/sim/posix_child.cpp
  ${dir}/sim/registry_tree.cpp
  ${dir}/sim/secret_mask.cpp
  ${dir}/sim/shell_run.cpp
  ${dir}/sim/sim_accounts.cpp
  ${dir}/sim/sim_audio.cpp
  ${dir}/sim/sim_clock.cpp
  ${dir}/sim/sim_desktop.cpp
  ${dir}/sim/sim_host.cpp
  ${dir}/sim/sim_net.cpp
  ${dir}/sim/sim_platform.cpp
  ${dir}/sim/sim_processes.cpp
  ${dir}/sim/sim_random.cpp
  ${dir}/sim/sim_registry.cpp
  ${dir}/sim/sim_screen.cpp
  ${dir}/sim/sim_service.cpp
  ${dir}/sim/sim_tray.cpp
  ${dir}/sim/sim_ui.cpp
  ${dir}/sim/sim_ui_window.cpp
  ${dir}/sim/sim_wallpaper.cpp
  ${dir}/sim/spawn.cpp
  ${dir}/sim/state_dir.cpp
)
# Built into the agent program only: tests build their platform directly.
set(AGENTE_PLATFORM_SIM_FACTORY ${dir}/sim/platform_factory_sim.cpp)
set(AGENTE_PLATFORM_WIN32
  ${dir}/win32/admin_members.cpp
  ${dir}/win32/adapter_record.cpp
  ${dir}/win32/command_line.cpp
  ${dir}/win32/folder_access.cpp
  ${dir}/win32/foreground.cpp
  ${dir}/win32/gdi_fonts.cpp
  ${dir}/win32/gdi_measurer.cpp
  ${dir}/win32/gdi_paint.cpp
  ${dir}/win32/hidden_run.cpp
  ${dir}/win32/hosts_file.cpp
  ${dir}/win32/input_block_hooks.cpp
  ${dir}/win32/native_window.cpp
  ${dir}/win32/token_info.cpp
  ${dir}/win32/wide.cpp
  ${dir}/win32/win_error.cpp
  ${dir}/win32/win32_accounts.cpp
  ${dir}/win32/win32_audio.cpp
  ${dir}/win32/win32_host.cpp
  ${dir}/win32/win32_input.cpp
  ${dir}/win32/win32_net.cpp
  ${dir}/win32/win32_platform.cpp
  ${dir}/win32/win32_processes.cpp
  ${dir}/win32/process_terminate.cpp
  ${dir}/win32/win32_random.cpp
  ${dir}/win32/win32_registry.cpp
  ${dir}/win32/win32_screen.cpp
  ${dir}/win32/win32_service.cpp
  ${dir}/win32/win32_sessions.cpp
  ${dir}/win32/win32_shell.cpp
  ${dir}/win32/file_dialog.cpp
  ${dir}/win32/shell_link.cpp
  ${dir}/win32/win32_tray.cpp
  ${dir}/win32/win32_ui.cpp
  ${dir}/win32/win32_ui_window.cpp
  ${dir}/win32/win32_windows.cpp
)
set(AGENTE_PLATFORM_WIN32_FACTORY ${dir}/win32/platform_factory_win32.cpp)
# The contract tests every backend passes, and each backend's own.
set(AGENTE_PLATFORM_TESTS
  ${dir}/tests/contract_main.cpp
  ${dir}/tests/clock_random_contract_test.cpp
  ${dir}/tests/process_contract_test.cpp
  ${dir}/tests/registry_contract_test.cpp
)
set(AGENTE_PLATFORM_TESTS_SIM ${dir}/tests/sim_backend_test.cpp ${dir}/tests/sim_target.cpp)
set(AGENTE_PLATFORM_TESTS_WIN32
  ${dir}/tests/win32_access_test.cpp
  ${dir}/tests/win32_backend_test.cpp
  ${dir}/tests/win32_desktop_test.cpp
  ${dir}/tests/win32_tray_test.cpp
  ${dir}/tests/win32_ui_test.cpp
  ${dir}/tests/win32_target.cpp
)
# The JPEG encoders behind IJpeg and decoders behind IJpegDecoder.
list(APPEND AGENTE_LINUX ${dir}/jpeg_encoder_turbo.cpp ${dir}/jpeg_decoder_turbo.cpp)
list(APPEND AGENTE_WINDOWS ${dir}/win32/jpeg_encoder_wic.cpp ${dir}/win32/jpeg_decoder_wic.cpp)
