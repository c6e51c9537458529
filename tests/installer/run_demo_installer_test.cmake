# Runs the demo installer of tools/demo/ end to end: packs it with a payload
# that demo-payloads makes, runs it headless into a fresh folder with a
# timeout, and checks what it installed and printed.
#
#   cmake -DPROGRAM=<kestrova> -DPACK=<kestrova-pack> -DPAYLOADS=<demo-payloads> -DSTACK=<installer.kscript>
#         -DCASE=<case> -DWORK=<folder> -P run_demo_installer_test.cmake
#
# Cases that install (status 0, nothing on standard error, a line per member
# and the summary on standard output):
#   tree, many, large
#                  a payload folder packed by kestrova-pack (many: 3,000
#                  members); the installed tree must equal unzip's of the
#                  same archive
#   names          names outside ASCII packed from a folder; unzip reads
#                  such names as a DOS code page, so the installed tree is
#                  compared with the folder (and its manifest)
#   cp1252-zip     an archive of our own with Windows-1252 names as the
#                  payload; unzip writes the names' bytes, which are turned
#                  into UTF-8 before the trees are compared
# Cases that fail (status 1 and one line on standard error):
#   fail-target    the target folder would be below a file
#   fail-blocked   a folder stands where a member's file goes
#   fail-crc       a member's bytes fail their CRC-32: no file is left
#   fail-name      a member's name leads out of the target: refused
# With -DWINDOWED=ON the installer runs without "-u", on the display that
# DISPLAY names (run_with_xvfb.sh gives it one of its own); it installs the
# same tree and prints nothing.
foreach(required PROGRAM PACK PAYLOADS STACK CASE WORK)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "run_demo_installer_test.cmake: ${required} is not set")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/installer_test_steps.cmake)

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
set(installer "${WORK}/installer")
set(zip "${WORK}/payload.zip")
set(target "${WORK}/installed")

# The installer and the archive it carries.
if(CASE MATCHES "^(cp1252-zip|fail-crc|fail-name)$")
  set(archive cp1252)
  if(CASE STREQUAL "fail-crc")
    set(archive damaged)
  elseif(CASE STREQUAL "fail-name")
    set(archive escaping)
  endif()
  run_step("${PACK}" build -o "${installer}" --engine "${PROGRAM}" --main "${STACK}")
  run_step("${PAYLOADS}" zip ${archive} "${zip}")
  run_step("${PAYLOADS}" set-payload "${installer}" "${zip}")
else()
  set(folder_kind tree)
  if(CASE MATCHES "^(names|many|large)$")
    set(folder_kind ${CASE})
  endif()
  run_step("${PAYLOADS}" folder ${folder_kind} "${WORK}/payload")
  run_step("${PACK}" build -o "${installer}" --engine "${PROGRAM}" --main "${STACK}" --payload "${WORK}/payload")
  run_step("${PAYLOADS}" payload-zip "${installer}" "${zip}")
endif()

if(CASE STREQUAL "fail-target")
  file(WRITE "${WORK}/a-file" "")
  set(target "${WORK}/a-file/installed")
elseif(CASE STREQUAL "fail-blocked")
  file(MAKE_DIRECTORY "${target}/README.txt")
endif()

# A headless stack left open waits for ever: the installer must quit.
set(timeout 30)
if(CASE STREQUAL "large")
  set(timeout 240)
endif()
set(switches -u)
if(WINDOWED)
  set(switches "")
endif()
execute_process(COMMAND "${installer}" ${switches} "${target}"
                WORKING_DIRECTORY "${WORK}"
                OUTPUT_VARIABLE out
                ERROR_VARIABLE err
                RESULT_VARIABLE status
                TIMEOUT ${timeout})
drop_sanitizer_notices(err)

set(failed FALSE)

if(CASE MATCHES "^fail-")
  expect_equal("exit status" 1 "${status}")
  if(CASE STREQUAL "fail-target")
    expect_equal("standard error"
                 "demo installer: could not create the folder ${target}: can't create that directory\n" "${err}")
    expect_equal("standard output" "" "${out}")
  elseif(CASE STREQUAL "fail-blocked")
    expect_equal("standard error"
                 "demo installer: could not extract README.txt to ${target}/README.txt: extract failed\n" "${err}")
    if(NOT IS_DIRECTORY "${target}/README.txt")
      message("the folder in the way went")
      set(failed TRUE)
    endif()
  elseif(CASE STREQUAL "fail-name")
    expect_equal("standard error" "demo installer: refusing the member name docs/../../escaped.txt\n" "${err}")
    expect_equal("standard output" "  ok.txt (3 bytes)\n" "${out}")
    if(EXISTS "${WORK}/escaped.txt")
      message("a member was written outside the target")
      set(failed TRUE)
    endif()
  else()
    set(name "€uro/naïve “quoted”.txt")
    expect_equal("standard error" "demo installer: could not extract ${name} to ${target}/${name}: extract failed\n"
                 "${err}")
    expect_equal("standard output" "  café.txt (5 bytes)\n" "${out}")
    if(EXISTS "${target}/${name}" OR NOT EXISTS "${target}/café.txt")
      message("the member that failed its CRC-32 left a file, or the one before it is missing")
      set(failed TRUE)
    endif()
    file(GLOB left RELATIVE "${target}/€uro" "${target}/€uro/*")
    expect_equal("what the failed extraction left in its folder" "" "${left}")
  endif()
  if(failed)
    message(FATAL_ERROR "demo installer test ${CASE} failed")
  endif()
  file(REMOVE_RECURSE "${WORK}")
  return()
endif()

expect_equal("exit status" 0 "${status}")
expect_equal("standard error" "" "${err}")

# The installed tree against the reference.
if(CASE STREQUAL "names")
  execute_process(COMMAND diff -r -x manifest.txt "${WORK}/payload" "${target}" RESULT_VARIABLE differ
                  OUTPUT_VARIABLE difference ERROR_VARIABLE difference)
else()
  run_step(unzip -q -o "${zip}" -d "${WORK}/unzipped")
  if(CASE STREQUAL "cp1252-zip")
    run_step("${PAYLOADS}" names-to-utf8 "${WORK}/unzipped")
  endif()
  execute_process(COMMAND diff -r "${WORK}/unzipped" "${target}" RESULT_VARIABLE differ
                  OUTPUT_VARIABLE difference ERROR_VARIABLE difference)
endif()
if(NOT differ EQUAL 0)
  message("the installed tree differs from the reference:\n${difference}")
  set(failed TRUE)
endif()

# Windowed, what the script puts goes to the message box, a window's:
# nothing reaches standard output.
if(WINDOWED)
  expect_equal("standard output" "" "${out}")
  if(failed)
    message(FATAL_ERROR "demo installer test ${CASE} (windowed) failed")
  endif()
  file(REMOVE_RECURSE "${WORK}")
  return()
endif()

# A line per member with its size, then the summary.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${target}" "${target}/*")
list(LENGTH files count)
set(total 0)
set(lines "")
foreach(file ${files})
  file(SIZE "${target}/${file}" size)
  math(EXPR total "${total} + ${size}")
  string(FIND "${out}" "  ${file} (${size} bytes)\n" at)
  if(at EQUAL -1)
    message("no line for ${file} (${size} bytes)")
    set(failed TRUE)
  endif()
endforeach()
string(REGEX MATCHALL "\n" line_ends "${out}")
list(LENGTH line_ends line_count)
math(EXPR member_lines "${line_count} - 1")
expect_equal("the number of member lines" "${count}" "${member_lines}")
string(REGEX REPLACE "^.*\n([^\n]*\n)$" "\\1" summary "\n${out}")
expect_equal("the summary" "installed ${count} files, ${total} bytes, into ${target}\n" "${summary}")

if(failed)
  message(FATAL_ERROR "demo installer test ${CASE} failed\n--- standard output\n${out}")
endif()
file(REMOVE_RECURSE "${WORK}")
