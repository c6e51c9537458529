# Writes the HyperCard stack files that the script tests of
# tests/scripts/hypercard/ open, with make-hc-stack, into OUT (emptied
# first): each fixture in the containers the tests need, damaged files and
# a text that is no stack of any kind.
#
#   cmake -DMAKER=<make-hc-stack> -DFIXTURES=<tests/hypercard/fixtures> -DOUT=<folder> -P make_script_stacks.cmake
cmake_minimum_required(VERSION 3.25)
foreach(required MAKER FIXTURES OUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "make_script_stacks.cmake: ${required} is not set")
  endif()
endforeach()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")

# fixture|form|output|extra arguments (split at commas)
foreach(stack "scripts|bare|scripts.bare|" "scripts|macbinary|scripts.macbinary|--name,Scripted Stack"
              "scripts|binhex|scripts.binhex|--name,Hexed Stack" "version1|bare|version1.bare|"
              "version1|macbinary|version1.macbinary|--name,Old Stack" "basic|macbinary|text-type.macbinary|--type,TEXT"
              "version3|bare|version3.bare|" "unknown_block|bare|unknown-block.bare|"
              "unknown_block|binhex|unknown-block.binhex|" "cut_card|bare|cut-card.bare|")
  string(REPLACE "|" ";" parts "${stack}")
  list(GET parts 0 fixture)
  list(GET parts 1 form)
  list(GET parts 2 output)
  list(GET parts 3 extra)
  string(REPLACE "," ";" extra "${extra}")
  execute_process(COMMAND "${MAKER}" --form ${form} ${extra} "${FIXTURES}/${fixture}.txt" "${OUT}/${output}"
                  RESULT_VARIABLE status TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "make-hc-stack failed for ${output}")
  endif()
endforeach()
# Text without the BinHex marker in its first 2048 bytes.
file(WRITE "${OUT}/no-binhex.txt" "(This file is not a stack of any kind.)\n:just some text:\n")
