# Runs a script through run-handler with module files as the handler's
# parameters and compares its standard output and exit status with
# NAME.out and NAME.status (0 when there is none).
#
#   cmake -DRUNNER=<run-handler> -DDIR=<scripts> -DNAME=<stem> -DWORK=<folder> "-DMODULES=<a;b>"
#         [-DOPTIONS=<run-handler options>] -P run_module_script.cmake
foreach(required RUNNER DIR NAME WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_module_script.cmake: ${required} is not set")
  endif()
endforeach()
set(ENV{TZ} "UTC")
set(ENV{LANG} "C")
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{TMPDIR} "${WORK}")
separate_arguments(options UNIX_COMMAND "${OPTIONS}")
execute_process(COMMAND "${RUNNER}" --folder "${WORK}" ${options} "${NAME}.kscript" main ${MODULES}
                WORKING_DIRECTORY "${DIR}" INPUT_FILE /dev/null TIMEOUT 60
                OUTPUT_VARIABLE actual_out ERROR_VARIABLE actual_err RESULT_VARIABLE actual_status)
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
if(NOT actual_status STREQUAL expected_status)
  message("exit status differs: expected ${expected_status}, got ${actual_status}\n${actual_err}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "script test ${NAME} failed")
endif()
