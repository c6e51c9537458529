# Checks how the engine that installers are made from is linked:
#
#   cmake -DPROGRAM=<kestrova> -DEXPORT_LISTS=<a:b> -DSANITIZE=<ON|OFF> -P check_program_link.cmake
#
# - it needs (readelf -d, NEEDED) only the C library's own shared objects;
#   the sanitizer build also its runtimes and the shared C++ run time that
#   they bring;
# - its dynamic symbol table (nm -D --defined-only) holds only the names of
#   the export lists, and the C library's data that the program refers to
#   (copied into it, versioned GLIBC_*): nothing of the libraries linked
#   into it is visible to a library that it loads.
cmake_minimum_required(VERSION 3.25)
foreach(required PROGRAM EXPORT_LISTS SANITIZE)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "check_program_link.cmake: ${required} is not set")
  endif()
endforeach()

set(allowed libc.so.6 libm.so.6 ld-linux-x86-64.so.2 libdl.so.2 libpthread.so.0 librt.so.1)
if(SANITIZE)
  list(APPEND allowed libasan.so.8 libubsan.so.1 libstdc++.so.6 libgcc_s.so.1)
endif()

set(failed FALSE)
execute_process(COMMAND readelf -d "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE dynamic ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "readelf -d ${PROGRAM} failed (${status}): ${err}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" needed_lines "${dynamic}")
set(needed "")
foreach(line ${needed_lines})
  string(REGEX REPLACE ".*\\[([^]]+)\\]$" "\\1" library "${line}")
  list(APPEND needed "${library}")
  if(NOT library IN_LIST allowed)
    message("the program needs ${library}, which is not the C library's")
    set(failed TRUE)
  endif()
endforeach()
if(NOT "libc.so.6" IN_LIST needed)
  message("the program does not name the C library among what it needs: ${needed}")
  set(failed TRUE)
endif()

string(REPLACE ":" ";" lists "${EXPORT_LISTS}")
set(exported "")
foreach(list_file ${lists})
  file(STRINGS "${list_file}" lines REGEX "^[^#]")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    list(APPEND exported "${line}")
  endforeach()
endforeach()
execute_process(COMMAND nm -D --defined-only "${PROGRAM}" RESULT_VARIABLE status OUTPUT_VARIABLE symbols
                ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm -D --defined-only ${PROGRAM} failed (${status}): ${err}")
endif()
string(REPLACE "\n" ";" symbol_lines "${symbols}")
set(unlisted "")
foreach(line ${symbol_lines})
  if(NOT line MATCHES "^[0-9a-f]+ [A-Za-z] (.+)$")
    continue()
  endif()
  set(name "${CMAKE_MATCH_1}")
  if(name MATCHES "@GLIBC_[0-9.]+$")
    continue()
  endif()
  string(REGEX REPLACE "@.*$" "" bare "${name}")
  if(NOT bare IN_LIST exported)
    list(APPEND unlisted "${name}")
  endif()
endforeach()
if(unlisted)
  list(LENGTH unlisted count)
  list(SUBLIST unlisted 0 20 shown)
  message("the program exports ${count} names that no export list holds, among them: ${shown}")
  set(failed TRUE)
endif()

if(failed)
  message(FATAL_ERROR "the program is not linked as an installer's engine must be")
endif()
