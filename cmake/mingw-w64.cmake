# Cross-compiling for 64-bit Windows with MinGW-w64 (posix threads model, for std::thread).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TAVELO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TAVELO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAVELO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TAVELO_MINGW}-windres)

# Libraries and headers come from the MinGW tree only; never from the Linux system.
set(CMAKE_FIND_ROOT_PATH /usr/${TAVELO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# One self-contained .exe: the C++ runtime and winpthreads linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
