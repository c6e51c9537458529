# Runs one installer packed by kestrova-pack from a folder: FOLDER/main.kscript
# is its main stack and FOLDER/payload its payload. The installer runs
# headless in WORK (emptied first) with a timeout; it must quit with 0 and
# write FOLDER/main.out on standard output and nothing on standard error.
#
#   cmake -DPACKER=<kestrova-pack> -DPROGRAM=<kestrova> -DFOLDER=<dir> -DWORK=<folder>
#         -P run_packed_installer_test.cmake
foreach(required PACKER PROGRAM FOLDER WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_packed_installer_test.cmake: ${required} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${PACKER}" build -o "${WORK}/installer" --engine "${PROGRAM}" --main "${FOLDER}/main.kscript"
                        --payload "${FOLDER}/payload"
                RESULT_VARIABLE packed OUTPUT_QUIET ERROR_VARIABLE pack_err)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "kestrova-pack failed: ${pack_err}")
endif()

execute_process(COMMAND "${WORK}/installer" -u
                WORKING_DIRECTORY "${WORK}"
                OUTPUT_VARIABLE actual_out
                ERROR_VARIABLE actual_err
                RESULT_VARIABLE actual_status
                TIMEOUT 30)

file(READ "${FOLDER}/main.out" expected_out)
set(failed FALSE)
# The sanitizer build's notice about the fibers is no output of the installer.
string(REGEX REPLACE "==[0-9]+==WARNING: ASan doesn't fully support makecontext/swapcontext[^\n]*\n" ""
       actual_err "${actual_err}")
if(NOT actual_status STREQUAL "0")
  message("exit status differs: expected 0, got ${actual_status}")
  set(failed TRUE)
endif()
if(NOT actual_out STREQUAL expected_out)
  message("standard output differs\n--- expected\n${expected_out}--- actual\n${actual_out}---")
  set(failed TRUE)
endif()
if(NOT actual_err STREQUAL "")
  message("standard error is not empty:\n${actual_err}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "packed installer test failed")
endif()
