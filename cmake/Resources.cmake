# SPDX-License-Identifier: MIT
# The generated resource tree of the game folder.
#
# runelle_add_resources(<name> <files...>) attaches files that custom
# commands of the calling directory write into the game folder to a target
# of that directory (the Makefile generator gives a custom command's rule only
# to targets of its own directory) and declares them as outputs of the tree:
# they are installed, checked for determinism and made by 'resources'.
# runelle_resources_target() makes 'resources' once every directory declared
# its files.
set_property(GLOBAL PROPERTY RUNELLE_RESOURCE_OUTPUTS "")
set_property(GLOBAL PROPERTY RUNELLE_RESOURCE_COVERED "")
set_property(GLOBAL PROPERTY RUNELLE_RESOURCE_TARGETS "")

function(runelle_add_resources name)
  add_custom_target(resources_${name} DEPENDS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY RUNELLE_RESOURCE_OUTPUTS ${ARGN})
  set_property(GLOBAL APPEND PROPERTY RUNELLE_RESOURCE_COVERED ${ARGN})
  set_property(GLOBAL APPEND PROPERTY RUNELLE_RESOURCE_TARGETS resources_${name})
endfunction()

function(runelle_resources_target)
  add_custom_target(resources ALL)
  get_property(resource_targets GLOBAL PROPERTY RUNELLE_RESOURCE_TARGETS)
  if(resource_targets)
    add_dependencies(resources ${resource_targets})
  endif()
  get_property(resource_outputs GLOBAL PROPERTY RUNELLE_RESOURCE_OUTPUTS)
  get_property(resource_covered GLOBAL PROPERTY RUNELLE_RESOURCE_COVERED)
  foreach(out ${resource_outputs})
    if(NOT out IN_LIST resource_covered)
      message(FATAL_ERROR "${out} is listed in RUNELLE_RESOURCE_OUTPUTS but no target builds it: "
        "call runelle_add_resources(<name> <files...>) in the directory that generates it")
    endif()
  endforeach()
endfunction()
