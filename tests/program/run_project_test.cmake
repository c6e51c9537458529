# Runs the program itself on a project: kestrova-pack makes an installer of
# kestrova whose main stack is NAME.kproject, the installer is started
# headless, and its standard output and exit status are compared exactly
# with NAME.out and NAME.status (0 when there is none).
#
#   cmake -DPROGRAM=<kestrova> -DPACK=<kestrova-pack> -DDIR=<tests/program> -DNAME=<stem> -DWORK=<folder>
#         -P run_project_test.cmake
foreach(required PROGRAM PACK DIR NAME WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_project_test.cmake: ${required} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PACK}" build -o "${WORK}/installer" --main "${DIR}/${NAME}.kproject" --engine "${PROGRAM}"
                RESULT_VARIABLE pack_status OUTPUT_QUIET ERROR_VARIABLE pack_err)
if(NOT pack_status EQUAL 0)
  message(FATAL_ERROR "kestrova-pack failed: ${pack_err}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/../installer/headless_installer_run.cmake")
run_headless_installer("${WORK}/installer" "${WORK}")
file(READ "${DIR}/${NAME}.out" expected_out)
set(expected_status 0)
if(EXISTS "${DIR}/${NAME}.status")
  file(STRINGS "${DIR}/${NAME}.status" expected_status LIMIT_COUNT 1)
endif()
set(expected_err "")
compare_headless_installer_run()
if(failed)
  message(FATAL_ERROR "program test ${NAME} failed")
endif()
file(REMOVE_RECURSE "${WORK}")
