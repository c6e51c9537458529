# The round trip of a stack of images through stack files: write.kscript
# builds the images and run-handler saves the stack (--save) at a version;
# read.kscript runs on the stack read from that file (--stack-file), its
# output is compared with read.out, and the stack is saved again at the
# same version, which must give the same bytes. Each version in VERSIONS
# (2400, 5500, 7000, 8100) goes through in turn.
#
#   cmake -DRUNNER=<run-handler> -DDIR=<this folder> -DWORK=<folder> -P round_trip.cmake
foreach(required RUNNER DIR WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "round_trip.cmake: ${required} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(READ "${DIR}/read.out" expected_out)

foreach(version 2400 5500 7000 8100)
  set(first "${WORK}/images-${version}.stack")
  set(second "${WORK}/images-${version}-again.stack")
  execute_process(COMMAND "${RUNNER}" --objects --save "${first}" --save-version ${version}
                          write.kscript
                  WORKING_DIRECTORY "${DIR}" INPUT_FILE /dev/null TIMEOUT 60
                  OUTPUT_VARIABLE write_out ERROR_VARIABLE write_err RESULT_VARIABLE write_status)
  if(NOT write_status EQUAL 0 OR NOT write_err STREQUAL "")
    message(FATAL_ERROR "writing at ${version} failed (${write_status}):\n${write_err}")
  endif()
  execute_process(COMMAND "${RUNNER}" --stack-file "${first}" --save "${second}" --save-version ${version}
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
