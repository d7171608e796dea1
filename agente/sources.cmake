# The agent's source lists, read by both builds: the native project (agente/CMakeLists.txt) and
# the Windows tree (cmake/windows/CMakeLists.txt), which both build every list for their OS.
# Every folder's sources.cmake appends its files (absolute, through CMAKE_CURRENT_LIST_DIR) to
# these lists, so each file is named once:
#   AGENTE_PORTABLE        decisions and pieces that need no console link (the platform's contract
#                          tests on Windows link them without the network layer)
#   AGENTE_LINKED          the processes' kernels and the capabilities' hooks, which need the
#                          console link
#   AGENTE_LINUX / AGENTE_WINDOWS   per-OS pieces (the JPEG encoders and decoders, the file-entry check)
#   AGENTE_UI_KIT, AGENTE_UI_RASTER the drawing kit, and the stand-in's rasteriser
#   AGENTE_PLATFORM_*      the platform layer (see platform/sources.cmake)
#   AGENTE_TESTS           unit tests, built into agente_tests by the native project
#   AGENTE_WIRE_TESTS      each capability's tests of its wire readers and writers (proto/<x>.h):
#                          they need proto alone, so both builds run them with the kernel tests
# A capability's folder under features/ is picked up by having a sources.cmake.
set(AGENTE_PORTABLE)
set(AGENTE_LINKED)
set(AGENTE_LINUX)
set(AGENTE_WINDOWS)
set(AGENTE_UI_KIT)
set(AGENTE_UI_RASTER)
set(AGENTE_TESTS)
set(AGENTE_WIRE_TESTS)

include(${CMAKE_CURRENT_LIST_DIR}/platform/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ui/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/service/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/session/sources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/features/sources.cmake)
