# Checks that a built Flexmorph.p can be copied into a Windows host's plug-ins
# folder as it is: a 64-bit DLL (PE32+) whose only export is the module
# descriptor and which imports system DLLs only (no libstdc++, libgcc or
# libwinpthread beside it).
#   cmake -DOBJDUMP=... -DMODULE=.../Flexmorph.p -P check_windows_dll.cmake
cmake_minimum_required(VERSION 3.25)
set(system_dlls KERNEL32.DLL USER32.DLL MSVCRT.DLL)

execute_process(COMMAND ${OBJDUMP} -p ${MODULE} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed (${status})")
endif()

set(problems "")
if(NOT dump MATCHES "Magic[ \t]+020b")
  list(APPEND problems "not a PE32+ (64-bit) file")
endif()
if(NOT dump MATCHES "Characteristics 0x[0-9a-f]*[2367abef][0-9a-f][0-9a-f][0-9a-f]\n")
  list(APPEND problems "not a DLL (IMAGE_FILE_DLL is not set)")
endif()

# The names of the export table: the lines "[   N] name" after its heading.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t[^\n]*\n)*" table "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" entries "${table}")
set(exports "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\\[ *[0-9]+\\] " "" name "${entry}")
  list(APPEND exports "${name}")
endforeach()
if(NOT exports STREQUAL "_mod_descrip")
  list(APPEND problems "exports [${exports}], expected _mod_descrip alone")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
set(imported "")
foreach(line IN LISTS imports)
  string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
  string(TOUPPER "${dll}" upper)
  list(APPEND imported "${dll}")
  if(NOT upper IN_LIST system_dlls)
    list(APPEND problems "imports ${dll}, which is not a system DLL")
  endif()
endforeach()
if(NOT imported)
  list(APPEND problems "imports nothing: the import table was not read")
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "${MODULE}:\n  ${text}")
endif()
message(STATUS "${MODULE}: PE32+ DLL, exports _mod_descrip alone, imports ${imported}")
