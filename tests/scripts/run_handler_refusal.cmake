# Runs run-handler with a command line it must refuse: status 2, nothing on
# standard output, and standard error matching EXPECT (a regular
# expression). ARGS holds the arguments, divided by ";".
#
#   cmake -DRUNNER=<run-handler> "-DARGS=<arguments>" "-DEXPECT=<regex>" -P run_handler_refusal.cmake
foreach(required RUNNER EXPECT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_handler_refusal.cmake: ${required} is not set")
  endif()
endforeach()
execute_process(COMMAND "${RUNNER}" ${ARGS}
                OUTPUT_VARIABLE actual_out
                ERROR_VARIABLE actual_err
                RESULT_VARIABLE actual_status
                TIMEOUT 30)
set(failed FALSE)
if(NOT actual_status STREQUAL "2")
  message("exit status differs: expected 2, got ${actual_status}")
  set(failed TRUE)
endif()
if(NOT actual_out STREQUAL "")
  message("standard output is not empty:\n${actual_out}")
  set(failed TRUE)
endif()
if(NOT actual_err MATCHES "${EXPECT}")
  message("standard error does not match ${EXPECT}:\n${actual_err}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "run-handler did not refuse its command line")
endif()
