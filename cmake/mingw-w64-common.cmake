# What both Windows cross builds share; the toolchain files mingw-w64.cmake
# (x64) and mingw-w64-i686.cmake (x86) set FLEXMORPH_MINGW (the MinGW target
# triple), CMAKE_SYSTEM_PROCESSOR and, for 32 bits, FLEXMORPH_WINEARCH.
# Debian's win32 thread model: the module and tools use no threads, and
# nothing pulls in libwinpthread. Programs the build runs (test discovery, ctest) run under
# Wine with a prefix of their own inside the build folder.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${FLEXMORPH_MINGW}-gcc)
set(CMAKE_CXX_COMPILER ${FLEXMORPH_MINGW}-g++)
set(CMAKE_RC_COMPILER ${FLEXMORPH_MINGW}-windres)

# Libraries and packages come from the MinGW tree only; programs (wine) from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${FLEXMORPH_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# No display, no debugger dialog on a crash, no offer to install Mono or Gecko
# when the prefix is created.
set(flexmorph_wine_env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix WINEDEBUG=-all DISPLAY=
    "WINEDLLOVERRIDES=mscoree,mshtml,winedbg.exe=")
if(FLEXMORPH_WINEARCH)
  list(APPEND flexmorph_wine_env WINEARCH=${FLEXMORPH_WINEARCH})
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR env ${flexmorph_wine_env} wine)
