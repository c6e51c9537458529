# Runs the program itself on a project: kestrova is copied into a folder of
# its own with the project beside it as "kestrova.dat" (where the engine
# looks for a project that is not in its executable), started headless, and
# its standard output and exit status are compared exactly with NAME.out
# and NAME.status (0 when there is none).
#
#   cmake -DPROGRAM=<kestrova> -DDIR=<tests/program> -DNAME=<stem> -DWORK=<folder> -P run_project_test.cmake
foreach(required PROGRAM DIR NAME WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_project_test.cmake: ${required} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${PROGRAM}" DESTINATION "${WORK}")
get_filename_component(program_name "${PROGRAM}" NAME)
configure_file("${DIR}/${NAME}.kproject" "${WORK}/${program_name}.dat" COPYONLY)

execute_process(COMMAND "${WORK}/${program_name}" -u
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
