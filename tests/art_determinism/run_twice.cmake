# SPDX-License-Identifier: MIT
# cmake -DGENERATOR=<exe> -DWORK=<dir> -DGAME_RESOURCE_DIR=<dir> -P run_twice.cmake
#
# Runs the generator into WORK/a and WORK/b and fails unless both runs wrote
# the same files with the same bytes, and those match the game folder's.
file(REMOVE_RECURSE ${WORK})
foreach(run a b)
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(COMMAND ${GENERATOR} ${WORK}/${run} RESULT_VARIABLE status
    ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} failed (${status}): ${errors}")
  endif()
endforeach()
file(GLOB_RECURSE written RELATIVE ${WORK}/a ${WORK}/a/*)
file(GLOB_RECURSE written_b RELATIVE ${WORK}/b ${WORK}/b/*)
if(NOT written STREQUAL written_b)
  message(FATAL_ERROR "the two runs wrote different files:\n${written}\n${written_b}")
endif()
if(NOT written)
  message(FATAL_ERROR "${GENERATOR} wrote nothing")
endif()
foreach(rel ${written})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/${rel} ${WORK}/b/${rel}
    RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "${rel} differs between two runs")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/${rel}
    ${GAME_RESOURCE_DIR}/${rel} RESULT_VARIABLE stale)
  if(stale)
    message(FATAL_ERROR "${rel} differs from the game folder's copy")
  endif()
endforeach()
list(LENGTH written count)
message(STATUS "${count} files identical")
file(REMOVE_RECURSE ${WORK})
