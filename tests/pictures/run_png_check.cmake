# Runs run-handler on a script that writes c.png and card-size.txt into a
# fresh folder (the stack open on the offscreen desktop), then reads c.png with png-size (libpng) and checks that its
# width and height are the card's.
#
#   cmake -DRUNNER=<run-handler> -DPNG_SIZE=<png-size> -DSCRIPT=<kscript> -DWORK=<folder> -P run_png_check.cmake
foreach(required RUNNER PNG_SIZE SCRIPT WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_png_check.cmake: ${required} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(ENV{TMPDIR} "${WORK}")
execute_process(COMMAND "${RUNNER}" --folder "${WORK}" --objects --open --offscreen "${SCRIPT}"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "run-handler failed (${status}):\n${out}${err}")
endif()
file(READ "${WORK}/card-size.txt" card_size)
string(STRIP "${card_size}" card_size)
execute_process(COMMAND "${PNG_SIZE}" "${WORK}/c.png"
                RESULT_VARIABLE status OUTPUT_VARIABLE png_out ERROR_VARIABLE png_err TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "libpng could not read c.png: ${png_err}")
endif()
string(REGEX MATCH "^[0-9]+x[0-9]+" png_size "${png_out}")
if(NOT png_size STREQUAL card_size)
  message(FATAL_ERROR "c.png is ${png_size}, the card ${card_size}")
endif()
message("c.png: ${png_out}")
