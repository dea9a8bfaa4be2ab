# The Windows build's third-party pieces. Debian ships no MinGW builds of
# them, so the header-only ones are used from the build machine's headers
# (through a folder that holds only them, never /usr/include itself), the OBJ
# reader is compiled from its header, and GoogleTest from Debian's sources.
# find_package() then finds these targets through small redirect files.

set(deps_include ${CMAKE_BINARY_DIR}/third-party/include)
file(MAKE_DIRECTORY ${deps_include})
foreach(header IN ITEMS nlohmann CLI tiny_obj_loader.h)
  if(NOT EXISTS /usr/include/${header})
    message(FATAL_ERROR "/usr/include/${header} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${header} ${deps_include}/${header} SYMBOLIC)
endforeach()

add_library(flexmorph_third_party_headers INTERFACE)
target_include_directories(flexmorph_third_party_headers SYSTEM INTERFACE ${deps_include})
add_library(nlohmann_json::nlohmann_json ALIAS flexmorph_third_party_headers)
add_library(CLI11::CLI11 ALIAS flexmorph_third_party_headers)

set(tinyobj_source ${CMAKE_BINARY_DIR}/third-party/tiny_obj_loader.cpp)
file(WRITE ${tinyobj_source} "#define TINYOBJLOADER_IMPLEMENTATION\n#include <tiny_obj_loader.h>\n")
add_library(flexmorph_tinyobjloader_double STATIC ${tinyobj_source})
target_compile_definitions(flexmorph_tinyobjloader_double PUBLIC TINYOBJLOADER_USE_DOUBLE)
target_link_libraries(flexmorph_tinyobjloader_double PUBLIC flexmorph_third_party_headers)
target_compile_options(flexmorph_tinyobjloader_double PRIVATE -w)
add_library(tinyobjloader::tinyobjloader_double ALIAS flexmorph_tinyobjloader_double)

set(googletest_source /usr/src/googletest)
if(NOT EXISTS ${googletest_source}/CMakeLists.txt)
  message(FATAL_ERROR "${googletest_source} is missing: run scripts/setup.sh (packages libgtest-dev, libgmock-dev)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
add_subdirectory(${googletest_source} ${CMAKE_BINARY_DIR}/third-party/googletest EXCLUDE_FROM_ALL SYSTEM)
# The win32 thread model's libstdc++ (GCC 12) has no std::mutex, which one
# class of GoogleTest uses; this header, read first, stands in for it.
target_compile_options(gtest PUBLIC -include ${CMAKE_SOURCE_DIR}/cmake/gtest_mingw_notification.h)
foreach(gtest_target IN ITEMS gtest gtest_main gmock)
  if(NOT TARGET GTest::${gtest_target})
    add_library(GTest::${gtest_target} ALIAS ${gtest_target})
  endif()
endforeach()

foreach(package IN ITEMS nlohmann_json CLI11 tinyobjloader GTest)
  string(TOLOWER ${package} lower)
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config.cmake
       "# ${package}: its targets are made by cmake/windows-deps.cmake.\n")
  file(WRITE ${CMAKE_FIND_PACKAGE_REDIRECTS_DIR}/${lower}-config-version.cmake
       "set(PACKAGE_VERSION_COMPATIBLE TRUE)\n")
endforeach()
