# One script test of the plug-ins: the script test runner with the plug-ins'
# folder in KESTROVA_TEST_EXTERNALS.
#
#   cmake -DEXTERNALS=<folder> -DSCRIPT_TEST=<run_script_test.cmake> -DRUNNER=... -DDIR=... -DNAME=... -DWORK=...
#         -P run_externals_test.cmake
foreach(required EXTERNALS SCRIPT_TEST)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_externals_test.cmake: ${required} is not set")
  endif()
endforeach()
foreach(plugin old_commands old_variables old_controls described no_handlers bad_describe)
  if(NOT EXISTS "${EXTERNALS}/${plugin}.so")
    message(FATAL_ERROR "the plug-in ${EXTERNALS}/${plugin}.so is missing")
  endif()
endforeach()
set(ENV{KESTROVA_TEST_EXTERNALS} "${EXTERNALS}")
include("${SCRIPT_TEST}")
