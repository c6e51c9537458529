# Runs one installer packed by kestrova-pack: MAIN (FOLDER/main.kscript by
# default) is its main stack and FOLDER/payload, when there is one, its
# payload. The installer runs headless in WORK (emptied first) with a
# timeout; it must quit with 0 and write EXPECTED (FOLDER/main.out by
# default) on standard output and nothing on standard error.
#
# PLUGINS, when given, names a folder whose ".so" files are copied into
# WORK/plugins beside the installer.
#
#   cmake -DPACKER=<kestrova-pack> -DPROGRAM=<kestrova> -DFOLDER=<dir> -DWORK=<folder>
#         [-DMAIN=<stack>] [-DEXPECTED=<file>] [-DPLUGINS=<folder>] -P run_packed_installer_test.cmake
foreach(required PACKER PROGRAM FOLDER WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_packed_installer_test.cmake: ${required} is not set")
  endif()
endforeach()
if(NOT DEFINED MAIN)
  set(MAIN "${FOLDER}/main.kscript")
endif()
if(NOT DEFINED EXPECTED)
  set(EXPECTED "${FOLDER}/main.out")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
if(DEFINED PLUGINS)
  file(GLOB plugins "${PLUGINS}/*.so")
  if(plugins STREQUAL "")
    message(FATAL_ERROR "no plug-ins in ${PLUGINS}")
  endif()
  file(COPY ${plugins} DESTINATION "${WORK}/plugins")
endif()
set(payload)
if(IS_DIRECTORY "${FOLDER}/payload")
  set(payload --payload "${FOLDER}/payload")
endif()
execute_process(COMMAND "${PACKER}" build -o "${WORK}/installer" --engine "${PROGRAM}" --main "${MAIN}" ${payload}
                RESULT_VARIABLE packed OUTPUT_QUIET ERROR_VARIABLE pack_err TIMEOUT 60)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "kestrova-pack failed: ${pack_err}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/headless_installer_run.cmake")
run_headless_installer("${WORK}/installer" "${WORK}")
set(expected_status 0)
file(READ "${EXPECTED}" expected_out)
set(expected_err "")
compare_headless_installer_run()
if(failed)
  message(FATAL_ERROR "packed installer test failed")
endif()
