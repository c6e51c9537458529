# Runs one script test: run-handler on NAME.kscript from the scripts folder
# (so the file name in messages is the bare relative name), then compares
# standard output with NAME.out, standard error with NAME.err (empty when
# there is none) and the exit status with NAME.status (0 when there is none),
# each exactly. NAME.handler, when present, names the handler to run instead
# of "main"; NAME.options, when present, holds run-handler options (its first
# line, split at blanks), such as --sections --error-list; NAME.args, when
# present, holds arguments for the handler (its first line, split at
# blanks); NAME.stdin, when present, is the standard input (else it is
# empty); NAME.input, when present, is played as the offscreen desktop's
# user (run-handler --input, with --offscreen among the options).
#
# Each test runs in a fresh folder of its own, WORK (emptied first), made
# the current folder once the script is read, and the temporary folder
# (TMPDIR) too; the current user's registry is kept in WORK/config.
#
#   cmake -DRUNNER=<run-handler> -DDIR=<tests/scripts> -DNAME=<stem> -DWORK=<folder> [-DLAUNCHER=<program>]
#         -P run_script_test.cmake
foreach(required RUNNER DIR NAME WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_script_test.cmake: ${required} is not set")
  endif()
endforeach()

# The environment globals that the scripts read get fixed values.
set(ENV{HOME} "/kestrova-tests/home")
# Dates and times are shown in universal time, under fixed locale settings.
set(ENV{TZ} "UTC")
set(ENV{LANG} "C")
unset(ENV{LC_ALL})
unset(ENV{LC_TIME})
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

set(arguments "")
if(EXISTS "${DIR}/${NAME}.args")
  file(STRINGS "${DIR}/${NAME}.args" arguments_line LIMIT_COUNT 1)
  separate_arguments(arguments UNIX_COMMAND "${arguments_line}")
  if(handler_argument STREQUAL "")
    set(handler_argument main)
  endif()
endif()

if(EXISTS "${DIR}/${NAME}.input")
  list(APPEND options --input "${NAME}.input")
endif()

set(input_file /dev/null)
if(EXISTS "${DIR}/${NAME}.stdin")
  set(input_file "${DIR}/${NAME}.stdin")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{TMPDIR} "${WORK}")
# The current user's registry lives in the test's folder.
set(ENV{XDG_CONFIG_HOME} "${WORK}/config")

# NETWORK_NAMESPACE: the script runs in a network namespace of its own,
# with only its loopback interface, when one can be made here (it needs
# the right to make one, as root has); otherwise in the machine's network.
set(launcher "")
# LAUNCHER: a program that runs the rest of the command line once it has
# made what the script needs (such as a server of the test's own).
if(DEFINED LAUNCHER)
  set(launcher "${LAUNCHER}")
endif()
if(NETWORK_NAMESPACE)
  execute_process(COMMAND unshare -n true RESULT_VARIABLE unshare_status OUTPUT_QUIET ERROR_QUIET TIMEOUT 30)
  if(unshare_status EQUAL 0)
    set(launcher unshare -n -- sh -c "ip link set lo up && exec \"$0\" \"$@\"")
  endif()
endif()

execute_process(COMMAND ${launcher} "${RUNNER}" --folder "${WORK}" ${options} "${NAME}.kscript" ${handler_argument} ${arguments}
                WORKING_DIRECTORY "${DIR}"
                INPUT_FILE "${input_file}"
                OUTPUT_VARIABLE actual_out
                ERROR_VARIABLE actual_err
                RESULT_VARIABLE actual_status
                TIMEOUT 280)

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
