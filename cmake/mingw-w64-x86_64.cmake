# Cross-building the Windows program: 64-bit mingw-w64 with posix threads
# (std::thread and std::mutex need them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(SHOOTER_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SHOOTER_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${SHOOTER_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${SHOOTER_MINGW_TRIPLE}-windres)
set(CMAKE_STRIP ${SHOOTER_MINGW_TRIPLE}-strip)

# Libraries and headers come from the compiler's own tree and from the prefix
# the Windows libraries were built into, never from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${SHOOTER_MINGW_TRIPLE})
if(SHOOTER_WINDOWS_PREFIX)
  list(APPEND CMAKE_FIND_ROOT_PATH ${SHOOTER_WINDOWS_PREFIX})
elseif(DEFINED ENV{SHOOTER_WINDOWS_PREFIX})
  list(APPEND CMAKE_FIND_ROOT_PATH $ENV{SHOOTER_WINDOWS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
