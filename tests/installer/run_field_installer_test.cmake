# The installer test of fields: make-field-stack writes a stack file whose
# card holds a field, kestrova-pack packs it as the main stack of an
# installer, and the installer, run headless in WORK (emptied first) with a
# timeout, reads and sets the field's text in startUp; it must quit with 0,
# write fields/main.out on standard output and nothing on standard error.
#
#   cmake -DMAKER=<make-field-stack> -DPACKER=<kestrova-pack> -DPROGRAM=<kestrova> -DDIR=<tests/installer>
#         -DWORK=<folder> -P run_field_installer_test.cmake
foreach(required MAKER PACKER PROGRAM DIR WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_field_installer_test.cmake: ${required} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND "${MAKER}" "${WORK}/fields.stack" TIMEOUT 30 RESULT_VARIABLE made ERROR_VARIABLE make_err)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "make-field-stack failed: ${make_err}")
endif()
execute_process(COMMAND "${PACKER}" build -o "${WORK}/installer" --engine "${PROGRAM}" --main "${WORK}/fields.stack"
                TIMEOUT 30 RESULT_VARIABLE packed OUTPUT_QUIET ERROR_VARIABLE pack_err)
if(NOT packed EQUAL 0)
  message(FATAL_ERROR "kestrova-pack failed: ${pack_err}")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/headless_installer_run.cmake")
run_headless_installer("${WORK}/installer" "${WORK}")
set(expected_status 0)
file(READ "${DIR}/fields/main.out" expected_out)
set(expected_err "")
compare_headless_installer_run()
if(failed)
  message(FATAL_ERROR "field installer test failed")
endif()
