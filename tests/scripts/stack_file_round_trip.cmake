# The round trip of a stack through stack files: write.kscript (in DIR)
# builds its objects and run-handler saves the stack (--save) at a version;
# read.kscript runs on the stack read from that file (--stack-file), its
# output is compared with read.out, and the stack is saved again at the
# same version, which must give the same bytes. Each version in VERSIONS
# (2400, 5500, 7000, 8100) goes through in turn.
#
# NAME names the saved files; OPTIONS (a list) goes to run-handler first.
#
#   cmake -DRUNNER=<run-handler> -DDIR=<folder> -DWORK=<folder> -DNAME=<name> [-DOPTIONS=<options>]
#         -P stack_file_round_trip.cmake
foreach(required RUNNER DIR WORK NAME)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "stack_file_round_trip.cmake: ${required} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(READ "${DIR}/read.out" expected_out)

foreach(version 2400 5500 7000 8100)
  set(first "${WORK}/${NAME}-${version}.stack")
  set(second "${WORK}/${NAME}-${version}-again.stack")
  execute_process(COMMAND "${RUNNER}" ${OPTIONS} --objects --save "${first}" --save-version ${version}
                          write.kscript
                  WORKING_DIRECTORY "${DIR}" INPUT_FILE /dev/null TIMEOUT 60
                  OUTPUT_VARIABLE write_out ERROR_VARIABLE write_err RESULT_VARIABLE write_status)
  if(NOT write_status EQUAL 0 OR NOT write_err STREQUAL "")
    message(FATAL_ERROR "writing at ${version} failed (${write_status}):\n${write_err}")
  endif()
  execute_process(COMMAND "${RUNNER}" ${OPTIONS} --stack-file "${first}" --save "${second}" --save-version ${version}
                          read.kscript
                  WORKING_DIRECTORY "${DIR}" INPUT_FILE /dev/null TIMEOUT 60
                  OUTPUT_VARIABLE read_out ERROR_VARIABLE read_err RESULT_VARIABLE read_status)
  if(NOT read_status EQUAL 0 OR NOT read_err STREQUAL "")
    message(FATAL_ERROR "reading at ${version} failed (${read_status}):\n${read_err}")
  endif()
  if(NOT read_out STREQUAL expected_out)
    message(FATAL_ERROR "the stack read at ${version} differs\n--- expected\n${expected_out}--- actual\n${read_out}---")
  endif()
  file(SHA256 "${first}" first_hash)
  file(SHA256 "${second}" second_hash)
  if(NOT first_hash STREQUAL second_hash)
    message(FATAL_ERROR "the stack saved again at ${version} differs from the one read")
  endif()
endforeach()
