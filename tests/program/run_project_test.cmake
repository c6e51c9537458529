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

execute_process(COMMAND "${WORK}/installer" -u
                WORKING_DIRECTORY "${WORK}"
                OUTPUT_VARIABLE actual_out
                ERROR_VARIABLE actual_err
                RESULT_VARIABLE actual_status
                TIMEOUT 30)

file(READ "${DIR}/${NAME}.out" expected_out)
set(expected_status 0)
if(EXISTS "${DIR}/${NAME}.status")
  file(STRINGS "${DIR}/${NAME}.status" expected_status LIMIT_COUNT 1)
endif()

set(failed FALSE)
if(NOT actual_out STREQUAL expected_out)
  message("standard output differs\n--- expected\n${expected_out}--- actual\n${actual_out}---")
  set(failed TRUE)
endif()
# The sanitizer's note about the fibers is no output of the program's.
string(REGEX REPLACE "==[0-9]+==WARNING: ASan doesn't fully support makecontext/swapcontext[^\n]*\n" ""
       actual_err "${actual_err}")
if(NOT actual_err STREQUAL "")
  message("standard error is not empty:\n${actual_err}")
  set(failed TRUE)
endif()
if(NOT actual_status STREQUAL expected_status)
  message("exit status differs: expected ${expected_status}, got ${actual_status}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "program test ${NAME} failed")
endif()
file(REMOVE_RECURSE "${WORK}")
