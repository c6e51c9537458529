# Steps shared by the scripts that pack the demo installer and compare what
# it did with what a test expects.

# Runs a command that prepares a test; any failure ends the test with the
# command's output.
function(run_step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "step failed (${status}): ${ARGN}\n${out}${err}")
  endif()
endfunction()

# Prints the difference and sets failed in the caller when the two differ.
function(expect_equal what expected actual)
  if(NOT "${actual}" STREQUAL "${expected}")
    message("${what} differs\n--- expected\n${expected}\n--- actual\n${actual}\n---")
    set(failed TRUE PARENT_SCOPE)
  endif()
endfunction()

# The sanitizer build's notice about the fibers is no output of the
# installer: it is taken out of the text in the variable named.
macro(drop_sanitizer_notices variable)
  string(REGEX REPLACE "==[0-9]+==WARNING: ASan doesn't fully support makecontext/swapcontext[^\n]*\n" ""
         ${variable} "${${variable}}")
endmacro()
