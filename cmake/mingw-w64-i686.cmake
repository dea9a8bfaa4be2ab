# Cross-compiles for 32-bit Windows (preset windows32) with Debian's MinGW-w64
# (package g++-mingw-w64-i686). Its programs run under 32-bit Wine (wine32) in
# a prefix made for 32-bit Windows alone, as a 32-bit host's machine would be.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(FLEXMORPH_MINGW i686-w64-mingw32)
set(FLEXMORPH_WINEARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
# Doubles in SSE2 registers, as on x64: the x87 unit's 80-bit intermediates
# would round differently, and the module's results must agree to the bit on
# every build. (So the 32-bit module needs a processor with SSE2.)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
