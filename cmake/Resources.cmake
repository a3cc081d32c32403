# SPDX-License-Identifier: MIT
# The generated resource tree of the game folder.
#
# runelle_add_resources(<name> <files...>) attaches files that custom
# commands of the calling directory write into the game folder to a target
# of that directory (the Makefile generator gives a custom command's rule only
# to targets of its own directory) and declares them as outputs of the tree:
# they are installed, checked for determinism and made by 'resources'.
# runelle_resources_target() makes 'resources' once every directory declared
# its files, and writes the declared files one a line to
# RUNELLE_RESOURCE_OUTPUTS_FILE, which the tests hold against what the game
# loads (ResourceOutputs.*) and build a second time (resource_tree_deterministic).
set_property(GLOBAL PROPERTY RUNELLE_RESOURCE_OUTPUTS "")
set_property(GLOBAL PROPERTY RUNELLE_RESOURCE_TARGETS "")
set(RUNELLE_RESOURCE_OUTPUTS_FILE ${CMAKE_BINARY_DIR}/resource_outputs.txt)

function(runelle_add_resources name)
  add_custom_target(resources_${name} DEPENDS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY RUNELLE_RESOURCE_OUTPUTS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY RUNELLE_RESOURCE_TARGETS resources_${name})
endfunction()

function(runelle_resources_target)
  add_custom_target(resources ALL)
  get_property(resource_targets GLOBAL PROPERTY RUNELLE_RESOURCE_TARGETS)
  if(resource_targets)
    add_dependencies(resources ${resource_targets})
  endif()
  get_property(resource_outputs GLOBAL PROPERTY RUNELLE_RESOURCE_OUTPUTS)
  string(REPLACE ";" "\n" resource_output_lines "${resource_outputs}")
  file(WRITE ${RUNELLE_RESOURCE_OUTPUTS_FILE} "${resource_output_lines}\n")
endfunction()
