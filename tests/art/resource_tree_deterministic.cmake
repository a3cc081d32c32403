# SPDX-License-Identifier: MIT
# cmake -DBUILD_DIR=<build> -DOUTPUT_LIST=<file> -DWORK_DIR=<dir> -P resource_tree_deterministic.cmake
#
# Keeps a copy of every generated resource file, deletes them, lets the build
# write them again (every generator runs a second time) and compares the two
# runs byte for byte.
file(STRINGS ${OUTPUT_LIST} outputs)
list(LENGTH outputs count)
if(count EQUAL 0)
  message(FATAL_ERROR "no generated resource files listed in ${OUTPUT_LIST}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

# First bring the tree up to date, so a generator edited since the last build
# does not pass for one that draws differently from run to run.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target resources --parallel 2
  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(rc)
  message(FATAL_ERROR "resource build failed:\n${log}")
endif()

set(index 0)
foreach(out ${outputs})
  if(NOT EXISTS ${out})
    message(FATAL_ERROR "the resource build did not write ${out}")
  endif()
  configure_file(${out} ${WORK_DIR}/${index} COPYONLY)
  math(EXPR index "${index} + 1")
endforeach()

foreach(out ${outputs})
  file(REMOVE ${out})
endforeach()
string(TIMESTAMP start "%s")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target resources --parallel 2
  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
string(TIMESTAMP stop "%s")
if(rc)
  message(FATAL_ERROR "second resource build failed:\n${log}")
endif()

set(index 0)
set(differ "")
foreach(out ${outputs})
  if(NOT EXISTS ${out})
    list(APPEND differ "${out} (not written again)")
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK_DIR}/${index} ${out}
      RESULT_VARIABLE same)
    if(same)
      list(APPEND differ ${out})
    endif()
  endif()
  math(EXPR index "${index} + 1")
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
math(EXPR seconds "${stop} - ${start}")
if(differ)
  string(REPLACE ";" "\n  " differ "${differ}")
  message(FATAL_ERROR "generated files differ between two runs:\n  ${differ}")
endif()
message(STATUS "${count} generated resource files identical across two runs (second run ${seconds} s)")
