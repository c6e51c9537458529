# Shared by the scripts that run an installer headless and compare what it
# did with what a test expects.

# Runs INSTALLER with -u and the further arguments in WORK, with a timeout of
# 30 seconds, and sets actual_status, actual_out and actual_err in the
# caller. The sanitizer build's notice about the fibers is no output of the
# installer: it is left out of actual_err.
macro(run_headless_installer installer work)
  execute_process(COMMAND "${installer}" -u ${ARGN}
                  WORKING_DIRECTORY "${work}"
                  OUTPUT_VARIABLE actual_out
                  ERROR_VARIABLE actual_err
                  RESULT_VARIABLE actual_status
                  TIMEOUT 30)
  string(REGEX REPLACE "==[0-9]+==WARNING: ASan doesn't fully support makecontext/swapcontext[^\n]*\n" ""
         actual_err "${actual_err}")
endmacro()

# Compares the caller's actual_status, actual_out and actual_err with its
# expected_status, expected_out and expected_err, printing each difference,
# and sets failed in the caller (TRUE when any differs). An empty
# expected_err asks for nothing on standard error; otherwise it is a regular
# expression that the one line on standard error must match.
function(compare_headless_installer_run)
  set(failed FALSE PARENT_SCOPE)
  if(NOT actual_status STREQUAL expected_status)
    message("exit status differs: expected ${expected_status}, got ${actual_status}")
    set(failed TRUE PARENT_SCOPE)
  endif()
  if(NOT actual_out STREQUAL expected_out)
    message("standard output differs\n--- expected\n${expected_out}--- actual\n${actual_out}---")
    set(failed TRUE PARENT_SCOPE)
  endif()
  string(REGEX REPLACE "\n$" "" actual_err_line "${actual_err}")
  if(expected_err STREQUAL "")
    if(NOT actual_err STREQUAL "")
      message("standard error is not empty:\n${actual_err}")
      set(failed TRUE PARENT_SCOPE)
    endif()
  elseif(NOT actual_err_line MATCHES "^${expected_err}$")
    message("standard error differs\n--- expected (regular expression)\n${expected_err}\n--- actual\n${actual_err}---")
    set(failed TRUE PARENT_SCOPE)
  endif()
endfunction()
