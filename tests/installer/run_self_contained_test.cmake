# Runs the packed demo installer in a root folder that holds only the C
# library's files of this machine: the engine must need nothing else.
#
#   cmake -DPROGRAM=<kestrova> -DPACK=<kestrova-pack> -DPAYLOADS=<demo-payloads> -DSTACK=<installer.kscript>
#         -DPROBE=<libc-probe> -DWORK=<folder> -P run_self_contained_test.cmake
#
# The root gets the files that ldd finds for PROBE (a program that needs
# only libc and libm; in the sanitizer build also the sanitizer runtimes it
# links), each with the symbolic links on its way, and the installer. It is
# entered with unshare: a root of its own (--root) and a /proc of its own in
# a mount namespace of its own, which the engine needs to read its sections
# from /proc/self/exe (chroot alone would have to mount /proc in this
# machine's namespace). As root that needs nothing more; otherwise a user
# namespace maps the caller to root. When neither runs a program in the
# root the test fails, saying why.
#
# Headless ("-u") the installer installs its payload into a folder inside
# the root, a tree equal to unzip's of the same archive. Windowed (no "-u")
# it stops before any script runs with the engine's report that libX11 is
# missing, and status 255, never with a loader error.
cmake_minimum_required(VERSION 3.25)
foreach(required PROGRAM PACK PAYLOADS STACK PROBE WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_self_contained_test.cmake: ${required} is not set")
  endif()
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/installer_test_steps.cmake)

file(REMOVE_RECURSE "${WORK}")
set(ROOT "${WORK}/root")
file(MAKE_DIRECTORY "${ROOT}/proc")

# Makes PATH (absolute) inside the root: each symbolic link on the way as
# the same link, followed to what it names; then the file itself.
function(copy_into_root path)
  string(REGEX REPLACE "^/" "" relative "${path}")
  string(REPLACE "/" ";" rest "${relative}")
  set(here "")
  while(rest)
    list(POP_FRONT rest part)
    set(here "${here}/${part}")
    if(IS_SYMLINK "${here}")
      file(READ_SYMLINK "${here}" target)
      if(NOT IS_SYMLINK "${ROOT}${here}")
        get_filename_component(parent "${ROOT}${here}" DIRECTORY)
        file(MAKE_DIRECTORY "${parent}")
        file(CREATE_LINK "${target}" "${ROOT}${here}" SYMBOLIC)
      endif()
      if(NOT IS_ABSOLUTE "${target}")
        # Relative to the link's folder, which holds no link on its way.
        get_filename_component(folder "${here}" DIRECTORY)
        set(target "${folder}/${target}")
      endif()
      list(JOIN rest "/" tail)
      if(NOT tail STREQUAL "")
        set(target "${target}/${tail}")
      endif()
      cmake_path(NORMAL_PATH target)
      copy_into_root("${target}")
      return()
    endif()
  endwhile()
  get_filename_component(parent "${ROOT}${path}" DIRECTORY)
  file(COPY "${path}" DESTINATION "${parent}")
endfunction()

# The C library's files: what ldd lists for the probe with a path.
execute_process(COMMAND ldd "${PROBE}" RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${PROBE} failed (${status}):\n${listing}${err}")
endif()
string(REGEX MATCHALL "(=> |\t)/[^ \n]+" found "${listing}")
set(libraries "")
foreach(entry ${found})
  string(REGEX REPLACE "^(=> |\t)" "" library "${entry}")
  list(APPEND libraries "${library}")
  copy_into_root("${library}")
endforeach()
if(NOT libraries MATCHES "libc\\.so\\.6")
  message(FATAL_ERROR "ldd found no C library for ${PROBE}:\n${listing}")
endif()

# Entering the root. The probe, alone in it with the C library, shows which
# way works; it leaves before the installer comes.
file(COPY "${PROBE}" DESTINATION "${ROOT}")
get_filename_component(probe_name "${PROBE}" NAME)
set(enter_root unshare --mount --pid --fork --kill-child --mount-proc --root=${ROOT})
set(enter_root_as_user unshare --user --map-root-user --mount --pid --fork --kill-child --mount-proc --root=${ROOT})
set(entered FALSE)
set(attempts "")
foreach(way enter_root enter_root_as_user)
  execute_process(COMMAND ${${way}} "/${probe_name}" RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 30)
  if(status EQUAL 0 AND out STREQUAL "libc probe: 1\n")
    set(runner ${${way}})
    set(entered TRUE)
    break()
  endif()
  list(JOIN ${way} " " command)
  string(APPEND attempts "\n${command} /${probe_name}: status ${status}\n${out}${err}")
endforeach()
if(NOT entered)
  message(FATAL_ERROR "no program runs in a root folder of its own here: unshare needs root, or user namespaces "
                      "that an ordinary user may make:${attempts}")
endif()
file(REMOVE "${ROOT}/${probe_name}")

# The demo installer, packed with a payload folder, and its archive for
# unzip outside the root.
run_step("${PAYLOADS}" folder tree "${WORK}/payload")
run_step("${PACK}" build -o "${ROOT}/installer" --engine "${PROGRAM}" --main "${STACK}" --payload "${WORK}/payload")
run_step("${PAYLOADS}" payload-zip "${ROOT}/installer" "${WORK}/payload.zip")

# What the root holds: the C library's files and the installer, nothing more.
file(GLOB_RECURSE held LIST_DIRECTORIES false RELATIVE "${ROOT}" "${ROOT}/*")
message("the root holds: ${held}")

set(failed FALSE)

# Headless, into a folder inside the root.
execute_process(COMMAND ${runner} /installer -u /installed
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 60)
drop_sanitizer_notices(err)
expect_equal("exit status of the headless installer" 0 "${status}")
expect_equal("standard error of the headless installer" "" "${err}")
string(REGEX REPLACE "^.*\n([^\n]*\n)$" "\\1" summary "\n${out}")
if(NOT summary MATCHES "^installed [0-9]+ files, [0-9]+ bytes, into /installed\n$")
  message("the headless installer printed no summary:\n${out}")
  set(failed TRUE)
endif()
run_step(unzip -q -o "${WORK}/payload.zip" -d "${WORK}/unzipped")
execute_process(COMMAND diff -r "${WORK}/unzipped" "${ROOT}/installed" RESULT_VARIABLE differ
                OUTPUT_VARIABLE difference ERROR_VARIABLE difference)
if(NOT differ EQUAL 0)
  message("the installed tree differs from unzip's:\n${difference}")
  set(failed TRUE)
endif()

# Windowed: the display cannot open without libX11, which the root lacks.
# DISPLAY names a display so that the missing library is the only reason.
set(ENV{DISPLAY} ":0")
execute_process(COMMAND ${runner} /installer /installed-windowed
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status TIMEOUT 60)
drop_sanitizer_notices(err)
expect_equal("exit status of the windowed installer" 255 "${status}")
expect_equal("standard error of the windowed installer"
             "ERROR: Initialization Error: cannot open display: libX11.so.6 not found\n" "${err}")
expect_equal("standard output of the windowed installer" "" "${out}")
if(EXISTS "${ROOT}/installed-windowed")
  message("the windowed installer ran its script")
  set(failed TRUE)
endif()

if(failed)
  message(FATAL_ERROR "the installer does not run on the C library alone")
endif()
file(REMOVE_RECURSE "${WORK}")
