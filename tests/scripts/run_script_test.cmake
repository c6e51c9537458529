# Runs one script test: run-handler on NAME.kscript from the scripts folder
# (so the file name in messages is the bare relative name), then compares
# standard output with NAME.out, standard error with NAME.err (empty when
# there is none) and the exit status with NAME.status (0 when there is none),
# each exactly. NAME.handler, when present, names the handler to run instead
# of "main"; NAME.options, when present, holds run-handler options (its first
# line, split at blanks), such as --sections --error-list.
#
#   cmake -DRUNNER=<run-handler> -DDIR=<tests/scripts> -DNAME=<stem> -P run_script_test.cmake
foreach(required RUNNER DIR NAME)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_script_test.cmake: ${required} is not set")
  endif()
endforeach()

# The environment globals that the scripts read get fixed values.
set(ENV{HOME} "/kestrova-tests/home")
unset(ENV{KESTROVA_TEST_UNSET})

set(handler_argument "")
if(EXISTS "${DIR}/${NAME}.handler")
  file(STRINGS "${DIR}/${NAME}.handler" handler_argument LIMIT_COUNT 1)
endif()

set(options "")
if(EXISTS "${DIR}/${NAME}.options")
  file(STRINGS "${DIR}/${NAME}.options" options_line LIMIT_COUNT 1)
  separate_arguments(options UNIX_COMMAND "${options_line}")
endif()

execute_process(COMMAND "${RUNNER}" ${options} "${NAME}.kscript" ${handler_argument}
                WORKING_DIRECTORY "${DIR}"
                OUTPUT_VARIABLE actual_out
                ERROR_VARIABLE actual_err
                RESULT_VARIABLE actual_status)

file(READ "${DIR}/${NAME}.out" expected_out)
set(expected_err "")
if(EXISTS "${DIR}/${NAME}.err")
  file(READ "${DIR}/${NAME}.err" expected_err)
endif()
set(expected_status 0)
if(EXISTS "${DIR}/${NAME}.status")
  file(STRINGS "${DIR}/${NAME}.status" expected_status LIMIT_COUNT 1)
endif()

set(failed FALSE)
if(NOT actual_out STREQUAL expected_out)
  message("standard output differs\n--- expected\n${expected_out}--- actual\n${actual_out}---")
  set(failed TRUE)
endif()
if(NOT actual_err STREQUAL expected_err)
  message("standard error differs\n--- expected\n${expected_err}--- actual\n${actual_err}---")
  set(failed TRUE)
endif()
if(NOT actual_status STREQUAL expected_status)
  message("exit status differs: expected ${expected_status}, got ${actual_status}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "script test ${NAME} failed")
endif()
