# Runs one end-to-end installer test: make-test-installer writes an
# installer of the engine from NAME.project (a description of its project
# and of the damage done to it, see make_test_installer.cpp), which is
# started headless with a timeout, with the arguments on the first line of
# NAME.args after "-u" (none when there is none). Its exit status must be NAME.status (255
# when there is none), its standard error must match the regular expression
# on the first line of NAME.err (nothing when there is none), and its
# standard output must be NAME.out (nothing when there is none). No line of
# a damaged installer's output may be the marker its first handler puts.
#
#   cmake -DPROGRAM=<kestrova> -DMAKER=<make-test-installer> -DDIR=<dir> -DNAME=<stem> -DWORK=<folder>
#         -P run_installer_test.cmake
foreach(required PROGRAM MAKER DIR NAME WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_installer_test.cmake: ${required} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${MAKER}" "${PROGRAM}" "${WORK}/installer" "${DIR}/${NAME}.project"
                RESULT_VARIABLE made ERROR_VARIABLE make_err)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "make-test-installer failed: ${make_err}")
endif()

set(arguments "")
if(EXISTS "${DIR}/${NAME}.args")
  file(STRINGS "${DIR}/${NAME}.args" arguments LIMIT_COUNT 1)
  separate_arguments(arguments UNIX_COMMAND "${arguments}")
endif()
include("${CMAKE_CURRENT_LIST_DIR}/headless_installer_run.cmake")
run_headless_installer("${WORK}/installer" "${WORK}" ${arguments})

set(expected_status 255)
if(EXISTS "${DIR}/${NAME}.status")
  file(STRINGS "${DIR}/${NAME}.status" expected_status LIMIT_COUNT 1)
endif()
set(expected_out "")
if(EXISTS "${DIR}/${NAME}.out")
  file(READ "${DIR}/${NAME}.out" expected_out)
endif()
set(expected_err "")
if(EXISTS "${DIR}/${NAME}.err")
  file(STRINGS "${DIR}/${NAME}.err" expected_err LIMIT_COUNT 1)
endif()

compare_headless_installer_run()
if(NOT expected_status EQUAL 0 AND actual_out MATCHES "marker: ran")
  message("a script of the damaged installer ran")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "installer test ${NAME} failed")
endif()
file(REMOVE_RECURSE "${WORK}")
